#pragma once
// Numbers of the strings that the data file designer and its dialogs show.
namespace tq {

enum DesignerStringNumber : int {
  kStrNoFieldSelected = 192,         // "No Field Selected"
  kStrDesignerNoDllEntry = 597,      // "No DLL Entry For ... %s"
  kStrDesignerUnableToOpen = 665,    // "Unable To Open File: %s"
  kStrNameTooShort = 733,            // "%s  Is Too Short"
  kStrNameInvalidCharacter = 734,    // "%s  Contains An Invalid Character"
  kStrNameFirstNotLetter = 736,      // "%s  First Character Must be A Letter"
  kStrFieldMustBeSelected = 1250,    // "A Field Must Be Selected"
  kStrUnableToMakeField = 1251,      // "Unable To Make Field: %s"
  kStrUnableToDeleteField = 1252,    // "Unable To Delete Field"
  kStrFieldHasChanged = 1253,        // "Field  %s  Has Changed ... Update?"
  kStrEditFieldCaption = 1254,       // "Edit Field  -  "
  kStrEditHelpText = 1255,           // "Edit Help Text"
  kStrHelpTextPrompt = 1256,         // "Help Text: (Will Appear in Status Bar)"
  kStrSelectAdjustFile = 1257,       // "Select Adjust File"
  kStrGreaterThanZero = 1258,        // "Data Must Be Greater Than Zero"
  kStrMustBeEntered = 1259,          // "Data Must Be Entered"
  kStrBadData = 1260,                // "Bad Data"
  kStrNotApplicable = 1261,          // "NA"
  kStrOnlyFormulaeEdited = 1262,     // "%s  ...  Only Formulae Can Be Edited"
  kStrNoSelectionMade = 1263,        // "No Selection Made"
  kStrEditErrorMessage = 1264,       // "Edit Error Message"
  kStrErrorMessagePrompt = 1265,     // "Error Message:  "
  kStrSelectDataFile = 1266,         // "Select Data File"
};

}  // namespace tq
