// Functions of the Corner Shop Sales formulas, beside those of the
// run-time library.
#ifndef SHOP_H
#define SHOP_H
#include <stdio.h>

// Notes a value in NOTE.TXT (written anew) and gives it back.
inline double Say(double dValue)
{
	FILE *fNote = fopen("NOTE.TXT", "w");
	if (fNote) {
		fprintf(fNote, "%.10g\n", dValue);
		fclose(fNote);
	}
	return dValue;
}

#endif
