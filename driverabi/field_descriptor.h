/* A field as a file-access driver keeps it in a data file header, and the
 * field type codes: the part of the driver interface (dataaccess/driver_abi.h)
 * that the data file definitions use too, so it stands below both. Plain C
 * so that the drivers, the import program and the generated application's
 * run-time kit share the same layout. */
#ifndef TQ_DRIVERABI_FIELD_DESCRIPTOR_H
#define TQ_DRIVERABI_FIELD_DESCRIPTOR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Field type codes. */
enum {
  TQ_FT_UNDEFINED = 0,
  TQ_FT_CHAR = 1,
  TQ_FT_NUMERIC = 2,
  TQ_FT_LOGICAL = 4,
  TQ_FT_DATE = 8,
  TQ_FT_TIME = 16,
  TQ_FT_MEMO = 0x10000,
  TQ_FT_BITMAP = 0x20000,
  TQ_FT_SOUND = 0x40000,
  TQ_FT_VIDEO = 0x80000
};

#pragma pack(push, 1)
/* Packed: on the 32-bit Windows build this is the 21-byte record that the
 * drivers allocate through the caller's allocator. `name` and `picture` are
 * NUL-terminated blocks obtained from that allocator and owned by the
 * descriptor. */
typedef struct FieldDescriptor {
  char* name;          /* as the developer typed it */
  int32_t number;      /* 1-based position in the field list */
  int32_t type;        /* TQ_FT_ code */
  char* picture;       /* the field's picture */
  uint16_t width;      /* width in characters */
  uint8_t decimals;    /* digits after the decimal point */
  int16_t indexed;     /* nonzero when the driver keeps an index on it */
} FieldDescriptor;

/* One node of the doubly linked field list (16 bytes on 32-bit Windows). */
typedef struct FieldNode {
  struct FieldNode* next;
  struct FieldNode* prev;
  FieldDescriptor* field;
  int32_t offset;      /* byte offset of the field in the record buffer */
} FieldNode;
#pragma pack(pop)

#ifdef __cplusplus
}
#endif

#endif
