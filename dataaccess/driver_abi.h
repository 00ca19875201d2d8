/* The file-access driver interface.
 *
 * A driver is a library that exports the entry points below by their plain
 * names. The program, the import program and the generated application's
 * run-time kit load a driver by name and bind each entry point by name, so
 * this header is the whole contract between them. Plain C.
 *
 * Calling convention: cdecl. On 32-bit Windows the DLLs list their exports
 * in a module definition file, so the names stay undecorated; elsewhere the
 * platform's C convention applies.
 *
 * Version: 1.6. A Windows DLL carries it in its version resource (file
 * version 1,6,x,x); a native shared library exports `TqDriverVersion`, which
 * answers TQ_DRIVER_VERSION.
 *
 * Files: the program opens, creates, closes and deletes data and memo files
 * itself and hands the driver a TqFile, an open file together with the four
 * operations the driver may use on it. Index files are the exception: the
 * driver opens them by name (CreateIndex).
 *
 * Results: every file entry point answers 0 for success or one of the error
 * codes below, except where its comment says otherwise.
 */
#ifndef TQ_DATAACCESS_DRIVER_ABI_H
#define TQ_DATAACCESS_DRIVER_ABI_H

#include <stddef.h>
#include <stdint.h>

#include "driverabi/field_descriptor.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && !defined(_WIN64)
#define TQ_DRIVER_CALL __cdecl
#else
#define TQ_DRIVER_CALL
#endif

/* ---- Version ---------------------------------------------------------- */

#define TQ_DRIVER_VERSION_MAJOR 1
#define TQ_DRIVER_VERSION_MINOR 6
/* The two most significant parts of the file version: major << 16 | minor. */
#define TQ_DRIVER_VERSION 0x00010006u
#define TQ_DRIVER_VERSION_ENTRY "TqDriverVersion"
typedef uint32_t(TQ_DRIVER_CALL* TqDriverVersionFn)(void);

/* ---- Error codes ------------------------------------------------------- */

/* Codes 1 to 88 have the operating system's error texts; the others have
 * the data access texts of the string table. */
enum {
  TQ_OK = 0,
  TQ_ERR_INVALID_FUNCTION = 1,   /* an entry point the driver does not have */
  TQ_ERR_FILE_NOT_FOUND = 2,     /* loading: the library was not found */
  TQ_ERR_ACCESS_DENIED = 5,      /* a database server refused the user (a wrong password) */
  TQ_ERR_BAD_FORMAT = 11,        /* a data file header not in the driver's format */
  TQ_ERR_INVALID_DATA = 13,      /* a field list the driver cannot store, or a damaged file */
  TQ_ERR_WRONG_VERSION = 17,     /* loading: the library is not version 1.6 */
  TQ_ERR_CRC = 23,               /* a checksum does not match: the file is damaged */
  TQ_ERR_WRITE_FAULT = 29,
  TQ_ERR_READ_FAULT = 30,
  TQ_ERR_NOT_LISTENING = 51,     /* a database server that does not answer */
  TQ_ERR_NETWORK_NAME = 53,      /* no connection named, or a data source or ODBC
                                    driver that is not there */

  TQ_ERR_BAD_POINTER = 2075,     /* a null or inconsistent argument, a record number out of range */
  TQ_ERR_BAD_MEMO_POINTER = 2076,
  TQ_ERR_MEMO_TOO_SHORT = 2077,  /* a memo runs past the end of its file */
  TQ_ERR_BAD_MEMO_FORMAT = 2078,
  TQ_ERR_NOT_ENOUGH_MEMORY = 2081,
  TQ_ERR_INDEX_NOT_FOUND = 2082, /* CreateIndex (open): no such file */
  TQ_ERR_INDEX_PATH = 2083,      /* CreateIndex (create): the file cannot be made there */
  TQ_ERR_INDEX_READ = 2122,      /* an index file that cannot be read or is damaged */
  TQ_ERR_INDEX_VERSION = 2123,   /* not an index file of this version, key length or kind */
  TQ_ERR_INDEX_STALE = 2124,     /* CheckKeyFile: the index does not match its data file */
  TQ_ERR_NO_ALTER_RIGHT = 2125,  /* a server's table another tool made lacks the record number
                                    and deleted mark, and the user may not add them */
  TQ_ERR_UNLOCK = 7013,
  TQ_ERR_LOCKED = 7014,
  TQ_ERR_UNIQUE = 7016,          /* AddKey: the key exists and duplicates are off */

  TQ_NO_RECORD = 30004           /* ReadRecord: no record there (not an error) */
};

/* The loader's codes become the program's error 2080 + code. */
#define TQ_LOAD_ERROR_BASE 2080

/* ---- Limits ------------------------------------------------------------ */

#define TQ_MAX_PATH 80             /* data and memo file names: 79 characters + NUL */
#define TQ_MAX_INDEX_NAME 82       /* index file names: 81 characters + NUL */
#define TQ_MAX_KEY_LENGTH 40
#define TQ_KEY_STRING 10           /* key kind: byte order */
#define TQ_KEY_NUMERIC 11          /* key kind: order of the decimal numbers the keys spell */
#define TQ_MEMO_BUFFER_SIZE 32767  /* ReadMemo's buffer; memos hold at most 32766 characters */
#define TQ_HEADER_DATA_SIZE 64     /* the driver's header data block */

/* ---- The capability record -------------------------------------------- */

#pragma pack(push, 1)
typedef struct FileCaps {
  char format_name[12];        /*  0: "XBASE", NUL-padded */
  uint16_t max_fields;         /* 12 */
  uint16_t max_record_length;  /* 14: deleted flag included */
  uint8_t max_name_length;     /* 16: longest field name */
  uint8_t reserved17;          /* 17 */
  uint32_t field_types;        /* 18: the TQ_FT_ codes the driver stores, or'ed */
  char default_extension[5];   /* 22: ".DBF", NUL-terminated */
  uint8_t max_decimals;        /* 27 */
  uint8_t max_key_length;      /* 28 */
  uint8_t key_kinds;           /* 29: bit 0 kind 10, bit 1 kind 11 */
  uint8_t max_numeric_width;   /* 30 */
  uint8_t date_width;          /* 31 */
  uint8_t time_width;          /* 32 */
  uint8_t logical_width;       /* 33 */
  uint16_t max_char_width;     /* 34 */
  uint32_t max_records;        /* 36 */
  uint8_t memo_ref_width;      /* 40: width of a memo field's reference */
  uint16_t max_memo_length;    /* 41 */
  uint8_t flags;               /* 43: TQ_CAPS_ bits */
  uint8_t reserved44;          /* 44 */
} FileCaps;
#pragma pack(pop)

enum {
  TQ_CAPS_DELETED_FLAGS = 0x01,  /* deleted records stay in the file, flagged */
  TQ_CAPS_SEPARATE_MEMO = 0x02,  /* memos live in a file of their own */
  TQ_CAPS_CHECKSUMS = 0x04,      /* damage is recognised by checksums */
  TQ_CAPS_COMPANION = 0x08,      /* the driver keeps a companion file of its own */
  TQ_CAPS_SHARED_FORMAT = 0x10   /* other programs write the data file too, knowing nothing
                                    of its index files (DataFile compares their times) */
};

/* ---- Files ------------------------------------------------------------- */

/* An open file as the caller hands it to the driver. Offsets are from the
 * start of the file. read_at and write_at answer the count moved (a short
 * count at the end of the file) or -1; size answers the length or -1;
 * truncate answers 0 on success. */
typedef struct TqFile {
  void* context;
  int32_t(TQ_DRIVER_CALL* read_at)(void* context, int64_t offset, void* buffer, uint32_t count);
  int32_t(TQ_DRIVER_CALL* write_at)(void* context, int64_t offset, const void* buffer,
                                    uint32_t count);
  int64_t(TQ_DRIVER_CALL* size)(void* context);
  int32_t(TQ_DRIVER_CALL* truncate)(void* context, int64_t size);
} TqFile;

/* ---- The allocator protocol of ReadHeader ----------------------------- */

/* ReadHeader gets all memory from the caller: kind 0 one FieldDescriptor,
 * kind 1 one FieldNode, kind 2 a block of `size` bytes (names, pictures and
 * the header data block). The driver initialises what it gets. The caller
 * owns everything it handed out and frees it in its own way; when ReadHeader
 * fails, *fields holds the part of the list that was built (every block
 * reachable from it) and the header data block, when one was allocated,
 * stays in *header_data. A null result is "Not Enough Memory". */
enum { TQ_ALLOC_DESCRIPTOR = 0, TQ_ALLOC_NODE = 1, TQ_ALLOC_BLOCK = 2 };
typedef void*(TQ_DRIVER_CALL* TqAllocator)(int32_t kind, uint32_t size);

/* ---- File entry points, in binding order ------------------------------ */

/* Fills the 45-byte capability record. */
typedef int32_t(TQ_DRIVER_CALL* TqGetFileCapsFn)(FileCaps* caps);

/* The number of records in the file, deleted ones included. */
typedef int32_t(TQ_DRIVER_CALL* TqGetNumberofRecordsFn)(TqFile* file, int32_t* count);

/* Reads the header into a doubly linked field list (first node in *fields,
 * each node's offset set), the record length (deleted flag included), the
 * record count and the header data block. A non-null *header_data is a
 * block of TQ_HEADER_DATA_SIZE bytes from an earlier call and is reused. */
typedef int32_t(TQ_DRIVER_CALL* TqReadHeaderFn)(TqFile* file, const char* file_name,
                                                FieldNode** fields, int32_t* record_length,
                                                void** header_data, int32_t* count,
                                                TqAllocator allocator);

/* Writes the header for the field list and the record count; sets each
 * node's offset and the record length and refreshes a non-null header data
 * block. A file that holds records keeps them only when their layout does
 * not change: a new layout over existing records is refused (13). */
typedef int32_t(TQ_DRIVER_CALL* TqWriteHeaderFn)(TqFile* file, const char* file_name,
                                                 FieldNode** fields, int32_t* record_length,
                                                 void** header_data, int32_t* count);

/* Records: numbers from 1; the buffer holds record length + 1 bytes, byte 0
 * being the deleted flag and the fields at their offsets; *count is brought
 * up to date. ReadRecord answers TQ_NO_RECORD when there is no record with
 * that number. WriteRecord with 0 or count + 1 appends and sets the number;
 * the deleted flag is written from *deleted. A null *header_data is allowed:
 * the driver then reads what it needs from the file. */
typedef int32_t(TQ_DRIVER_CALL* TqRecordFn)(TqFile* file, int32_t* record_number, char* buffer,
                                            int32_t* record_length, void** header_data,
                                            int32_t* count, int32_t* deleted);
typedef TqRecordFn TqReadRecordFn;
typedef TqRecordFn TqWriteRecordFn;
typedef TqRecordFn TqDeleteRecordFn;
typedef TqRecordFn TqUndeleteRecordFn;

/* Position of a record in the file and back, from the header data. */
typedef int32_t(TQ_DRIVER_CALL* TqByteOffsetToRecordNumberFn)(void** header_data, int32_t* offset,
                                                              int32_t* record_number);
typedef int32_t(TQ_DRIVER_CALL* TqRecordNumberToByteOffsetFn)(void** header_data, int32_t* offset,
                                                              int32_t* record_number);

/* Converts one field value in place: Read from the stored form (width bytes)
 * to the program's form, Write from the program's form (NUL-terminated) to
 * the stored form (exactly width bytes). The buffer holds width + 1 bytes;
 * both end the value with a NUL at width. */
typedef int32_t(TQ_DRIVER_CALL* TqProcessFieldFn)(char* value, int32_t width, int32_t type);
typedef TqProcessFieldFn TqProcessFieldReadFn;
typedef TqProcessFieldFn TqProcessFieldWriteFn;

/* Memos. `reference` is the memo field in the record buffer: `width` bytes,
 * not NUL-terminated. RemoveMemo blanks it (the second argument unused).
 * ReadMemo fills a buffer of TQ_MEMO_BUFFER_SIZE bytes with the text,
 * NUL-terminated (a blank reference is an empty text). WriteMemo stores the
 * NUL-terminated text and writes the new reference; an empty text stores
 * nothing and blanks the reference. */
typedef int32_t(TQ_DRIVER_CALL* TqRemoveMemoFn)(TqFile* memo, char* reference, char* unused,
                                                int32_t width);
typedef int32_t(TQ_DRIVER_CALL* TqReadMemoFn)(TqFile* memo, char* buffer, const char* reference,
                                              int32_t width);
typedef int32_t(TQ_DRIVER_CALL* TqWriteMemoFn)(TqFile* memo, const char* text, char* reference,
                                               int32_t width);

/* The memo file's header: Read checks it, Write starts an empty memo file
 * (and refreshes the header of one it can read; it writes nothing to a file
 * it cannot read). */
typedef int32_t(TQ_DRIVER_CALL* TqMemoFileHeaderFn)(TqFile* memo, const char* memo_file_name);
typedef TqMemoFileHeaderFn TqMemoFileReadHeaderFn;
typedef TqMemoFileHeaderFn TqMemoFileWriteHeaderFn;

/* In: the data file name; out: the memo file name (TQ_MAX_PATH bytes).
 * Answers 0 when the driver keeps memos (in that file). */
typedef int32_t(TQ_DRIVER_CALL* TqGetMemoFileNameFn)(char* name);

/* Answers nonzero when it set the index file name for the field (buffer of
 * TQ_MAX_INDEX_NAME bytes); 0 leaves the name to the program, which then
 * uses the data file name with the field's number as extension. */
typedef int32_t(TQ_DRIVER_CALL* TqGetIndexFileNameFn)(char* buffer, const char* data_file_name,
                                                      const char* field_name);

/* ---- Index entry points, in binding order ----------------------------- */

/* Keys are NUL-terminated (or key length bytes); a shorter key is padded with
 * blanks. Key buffers that receive a key hold key length + 1 bytes. Entries
 * are ordered by key, then by record number. */
typedef struct TqIndex TqIndex;

/* Opens (create 0) or creates (create 1, replacing any file) an index file.
 * `key_parts` is 1. Answers a handle, null only without memory; a handle
 * whose file could not be opened reports the reason through GetKeyError
 * (2082 missing, 2123 wrong version, 2122 unreadable) and must be given to
 * DeleteIndex. */
typedef TqIndex*(TQ_DRIVER_CALL* TqCreateIndexFn)(const char* file_name, int32_t key_length,
                                                  int32_t key_kind, int32_t key_parts,
                                                  int32_t create);
/* Closes the index (the file stays) and frees the handle. */
typedef int32_t(TQ_DRIVER_CALL* TqDeleteIndexFn)(TqIndex* index);
/* Answer 0 or an error code. AddKey answers TQ_ERR_UNIQUE for a key that
 * exists while duplicates are off; RemoveKey answers TQ_NO_RECORD when the
 * entry is not there. */
typedef int32_t(TQ_DRIVER_CALL* TqKeyFn)(TqIndex* index, const char* key, int32_t record_number);
typedef TqKeyFn TqAddKeyFn;
typedef TqKeyFn TqRemoveKeyFn;
/* Nonzero when a key starting with the given text (kind 10) or of the same
 * value (kind 11) exists; the first such entry becomes current and gives the
 * record number. Otherwise the first greater entry becomes current and gives
 * the record number (0 when there is none). */
typedef int32_t(TQ_DRIVER_CALL* TqSearchKeyFn)(TqIndex* index, const char* key,
                                               int32_t* record_number);
/* Nonzero when exactly this entry exists; it becomes current. */
typedef int32_t(TQ_DRIVER_CALL* TqSearchExactKeyFn)(TqIndex* index, const char* key,
                                                    int32_t record_number);
/* Nonzero when found: the entry becomes current and its key and record
 * number are given. Next after the last entry and Previous before the first
 * answer 0; Next without a current entry is First, Previous is Last. */
typedef int32_t(TQ_DRIVER_CALL* TqWalkKeyFn)(TqIndex* index, char* key, int32_t* record_number);
typedef TqWalkKeyFn TqFirstKeyFn;
typedef TqWalkKeyFn TqLastKeyFn;
typedef TqWalkKeyFn TqNextKeyFn;
typedef TqWalkKeyFn TqPreviousKeyFn;
/* Removes every entry. Keys added right after it are collected and the tree
 * is built from them in one pass when the next other call arrives; a key
 * found twice then (duplicates off) is kept once and GetKeyError reports
 * TQ_ERR_UNIQUE. */
typedef int32_t(TQ_DRIVER_CALL* TqClearKeyFileFn)(TqIndex* index);
typedef int32_t(TQ_DRIVER_CALL* TqGetKeyErrorFn)(TqIndex* index);
typedef int32_t(TQ_DRIVER_CALL* TqSetKeyErrorFn)(TqIndex* index, int32_t code);
/* Duplicate keys allowed when nonzero; off when an index is opened. */
typedef int32_t(TQ_DRIVER_CALL* TqSetKeyDupesFn)(TqIndex* index, int32_t flag);

/* ---- Index extensions ------------------------------------------------ */

/* Optional entry points, bound by name without a warning where a driver
 * lacks them (its indexes are then taken as they are). They keep an index
 * from disagreeing with its data file after a crash:
 *
 * SetKeyRecords declares the data file's record count that the index's
 * entries match once the changes that follow are written (negative:
 * unknown). Callers declare the new count before the AddKey of an append,
 * and -1 before the RemoveKey of a changed key, then the count again before
 * its AddKey. ClearKeyFile forgets the declaration.
 *
 * CheckKeyFile answers 0 when the index was left consistent with a data
 * file of `record_count` records (with `deep` nonzero, after walking its
 * whole tree), TQ_ERR_INDEX_STALE when it was left in the middle of a
 * change or matches another count, TQ_ERR_INDEX_READ (2122) when a page or
 * the tree is damaged. The caller rebuilds the index in the last two cases
 * and tells the user. */
/* BatchKeys with `on` 1 starts a batch: keys added to an index that takes
 * duplicates are kept and go into the index, in key order, when the batch
 * ends (BatchKeys with 0, which answers the error of that commit) or any
 * other call arrives; the index file does not change before. With -1 the
 * keys kept are dropped, with the record counts declared since the batch
 * began (the caller undid its appends). */
typedef int32_t(TQ_DRIVER_CALL* TqBatchKeysFn)(TqIndex* index, int32_t on);
typedef int32_t(TQ_DRIVER_CALL* TqSetKeyRecordsFn)(TqIndex* index, int32_t record_count);
typedef int32_t(TQ_DRIVER_CALL* TqCheckKeyFileFn)(TqIndex* index, int32_t record_count,
                                                  int32_t deep);

#define TQ_INDEX_EXTENSION_POINTS(X)  \
  X(SetKeyRecords, TqSetKeyRecordsFn) \
  X(CheckKeyFile, TqCheckKeyFileFn)

/* Batching is the engine of the file drivers' own; a driver without it
 * takes keys one at a time. */
#define TQ_INDEX_BATCH_POINTS(X) X(BatchKeys, TqBatchKeysFn)

/* FillKeysFromField, right after ClearKeyFile, asks the driver to make the
 * index's keys itself from the data file the index belongs to: for every
 * record not marked deleted, the value of the index's field cut or
 * blank-padded to the key length, as AddKey would be given it for a key
 * without a filter. It answers 0 once the keys are in (a key refused as a
 * duplicate is reported by GetKeyError, as after a collection), or nonzero
 * when it cannot make them identically, leaving the index cleared for the
 * caller's keys. A driver of a database server makes them where the
 * records are, without sending them to the program and back. */
typedef int32_t(TQ_DRIVER_CALL* TqFillKeysFromFieldFn)(TqIndex* index);
#define TQ_INDEX_FILL_POINTS(X) X(FillKeysFromField, TqFillKeysFromFieldFn)

/* ---- File extensions ------------------------------------------------- */

/* Optional entry points, bound by name without a warning where a driver
 * lacks them. Between BeginRecordBatch and EndRecordBatch on a data file
 * open for writing, the driver may hold back the records it is given to
 * append and write them together (a driver of a database server sends
 * them as arrays of parameters in one transaction); the record calls on
 * that file in between see them. EndRecordBatch writes what is held and
 * answers 0, or the error of the write, after which none of the batch's
 * records is in the file. */
typedef int32_t(TQ_DRIVER_CALL* TqRecordBatchFn)(TqFile* file);

/* LockRecord with `lock` nonzero takes the lock of a record for this
 * program, beside the program's own record locks, and answers 0, or
 * TQ_ERR_LOCKED at once when another program holds it; with `lock` zero it
 * gives the lock back. A driver of a database server takes the lock in the
 * server, so that programs on other machines respect it too; the server
 * drops it when the program ends, however it ends. */
typedef int32_t(TQ_DRIVER_CALL* TqLockRecordFn)(TqFile* file, int32_t record_number, int32_t lock);

/* The program's way to ask its user for the password of a database
 * server, which a driver of one calls when the server wants a password that
 * neither the connection's data source nor the environment gives:
 * `connection` is the connection text (it holds no password), `refused`
 * nonzero when the password given last was refused. It writes the password
 * into `password` (`size` bytes with the NUL) and answers 1, or answers 0
 * when the user cancels. The driver keeps the password in memory for the
 * program's session only, and never writes or shows it.
 * SetPasswordPrompt installs it (nullptr: none, the connection then
 * fails). */
typedef int32_t(TQ_DRIVER_CALL* TqPasswordPromptFn)(const char* connection, int32_t refused,
                                                    char* password, int32_t size);
typedef int32_t(TQ_DRIVER_CALL* TqSetPasswordPromptFn)(TqPasswordPromptFn prompt);

/* DropReplacedFile: a restructure carried the records of the data file
 * `old_file` (the copy that held them) into `kept_file`, and the copy goes
 * next. A driver whose files stand for objects elsewhere (the tables of a
 * database server) drops the objects `old_file` names and `kept_file` does
 * not; 0, or the error. */
typedef int32_t(TQ_DRIVER_CALL* TqDropReplacedFileFn)(const char* old_file, const char* kept_file);

/* TakeUserSlot: the user limit of a database server. Takes for this program
 * one of the `users` places of `application` that the server holding the
 * file counts, and answers 0 (also when it holds one already), or
 * TQ_ERR_LOCKED when programs elsewhere hold all of them. The server gives
 * the place back when the program's session ends, however it ends. */
typedef int32_t(TQ_DRIVER_CALL* TqTakeUserSlotFn)(TqFile* file, int32_t users,
                                                  const char* application);
/* CountUserSlots: how many places of `application` the server holding the
 * file counts as held now (by programs on every machine, this one too), or
 * a negative error. */
typedef int32_t(TQ_DRIVER_CALL* TqCountUserSlotsFn)(TqFile* file, const char* application);

#define TQ_FILE_EXTENSION_POINTS(X)             \
  X(BeginRecordBatch, TqRecordBatchFn)       \
  X(EndRecordBatch, TqRecordBatchFn)         \
  X(LockRecord, TqLockRecordFn)              \
  X(SetPasswordPrompt, TqSetPasswordPromptFn) \
  X(DropReplacedFile, TqDropReplacedFileFn)  \
  X(TakeUserSlot, TqTakeUserSlotFn)          \
  X(CountUserSlots, TqCountUserSlotsFn)

/* The entry points by name, in the order they are bound. */
#define TQ_FILE_ENTRY_POINTS(X)                             \
  X(GetFileCaps, TqGetFileCapsFn)                           \
  X(GetNumberofRecords, TqGetNumberofRecordsFn)             \
  X(ReadHeader, TqReadHeaderFn)                             \
  X(WriteHeader, TqWriteHeaderFn)                           \
  X(ReadRecord, TqReadRecordFn)                             \
  X(WriteRecord, TqWriteRecordFn)                           \
  X(DeleteRecord, TqDeleteRecordFn)                         \
  X(UndeleteRecord, TqUndeleteRecordFn)                     \
  X(ByteOffsetToRecordNumber, TqByteOffsetToRecordNumberFn) \
  X(RecordNumberToByteOffset, TqRecordNumberToByteOffsetFn) \
  X(ProcessFieldRead, TqProcessFieldReadFn)                 \
  X(ProcessFieldWrite, TqProcessFieldWriteFn)               \
  X(RemoveMemo, TqRemoveMemoFn)                             \
  X(ReadMemo, TqReadMemoFn)                                 \
  X(WriteMemo, TqWriteMemoFn)                               \
  X(MemoFileReadHeader, TqMemoFileReadHeaderFn)             \
  X(MemoFileWriteHeader, TqMemoFileWriteHeaderFn)           \
  X(GetMemoFileName, TqGetMemoFileNameFn)                   \
  X(GetIndexFileName, TqGetIndexFileNameFn)

#define TQ_INDEX_ENTRY_POINTS(X)          \
  X(CreateIndex, TqCreateIndexFn)         \
  X(DeleteIndex, TqDeleteIndexFn)         \
  X(AddKey, TqAddKeyFn)                   \
  X(RemoveKey, TqRemoveKeyFn)             \
  X(SearchKey, TqSearchKeyFn)             \
  X(SearchExactKey, TqSearchExactKeyFn)   \
  X(FirstKey, TqFirstKeyFn)               \
  X(LastKey, TqLastKeyFn)                 \
  X(NextKey, TqNextKeyFn)                 \
  X(PreviousKey, TqPreviousKeyFn)         \
  X(ClearKeyFile, TqClearKeyFileFn)       \
  X(GetKeyError, TqGetKeyErrorFn)         \
  X(SetKeyError, TqSetKeyErrorFn)         \
  X(SetKeyDupes, TqSetKeyDupesFn)

#define TQ_ENTRY_POINT_MEMBER(name, type) type name;
typedef struct TqFileEntryPoints {
  TQ_FILE_ENTRY_POINTS(TQ_ENTRY_POINT_MEMBER)
} TqFileEntryPoints;
typedef struct TqIndexEntryPoints {
  TQ_INDEX_ENTRY_POINTS(TQ_ENTRY_POINT_MEMBER)
} TqIndexEntryPoints;
typedef struct TqFileExtensionPoints {
  TQ_FILE_EXTENSION_POINTS(TQ_ENTRY_POINT_MEMBER)
} TqFileExtensionPoints;
typedef struct TqIndexExtensionPoints {
  TQ_INDEX_EXTENSION_POINTS(TQ_ENTRY_POINT_MEMBER)
  TQ_INDEX_BATCH_POINTS(TQ_ENTRY_POINT_MEMBER)
  TQ_INDEX_FILL_POINTS(TQ_ENTRY_POINT_MEMBER)
} TqIndexExtensionPoints;
#undef TQ_ENTRY_POINT_MEMBER

#ifdef __cplusplus
}  /* extern "C" */

static_assert(sizeof(FileCaps) == 45, "FileCaps is a 45-byte record");
static_assert(offsetof(FileCaps, max_name_length) == 16, "name length at byte 16");
static_assert(offsetof(FileCaps, max_numeric_width) == 30, "numeric width at byte 30");
static_assert(offsetof(FileCaps, max_char_width) == 34, "character width at byte 34");
static_assert(offsetof(FileCaps, memo_ref_width) == 40, "memo reference width at byte 40");
#endif

#endif
