/* Progress reports and cancellation. */
#ifndef RADIDA_PROGRESS_H
#define RADIDA_PROGRESS_H

#include "abi.h"

enum radida_progress_type {
  RADIDA_PROGRESS_TEXT = 0,
  RADIDA_PROGRESS_CANCEL_QUERY = 1, /* write a positive answer to stop the operation */
  RADIDA_PROGRESS_NOTICE = 2,       /* a name search is taking a while */
  RADIDA_PROGRESS_NOTICE_END = 3,
  RADIDA_PROGRESS_PERCENT = 4
};

#pragma pack(push, 1)

/* What the messages of a name search carry in place of a text. */
typedef struct RADIDA_PACKED radida_name_notice {
  uint16_t search_code;
  uint16_t library_kind;
  uint16_t file_kind;
  uint16_t library;
  char text[114];
} radida_name_notice;

typedef union RADIDA_PACKED radida_progress_body {
  char text[123];
  radida_name_notice notice;
} radida_progress_body;

typedef struct RADIDA_PACKED radida_progress {
  int32_t type; /* radida_progress_type */
  radida_progress_body body;
  uint8_t percent;
  uint32_t tag; /* the request's progress_tag */
  int32_t answer;
} radida_progress;

#pragma pack(pop)

/* Runs on the caller's thread, inside the operation. Of the library it may call only newsearch with
   RADIDA_IS_RUNNING. */
typedef void (*radida_progress_callback)(radida_progress* message);

#endif
