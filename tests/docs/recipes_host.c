/* Runs each recipe of the guide for hosts on a new library under the current folder. */
#include <stdlib.h>

#include "recipes.h"

/* Builds a library of three spectra with the functions of recipes.h, searches it, looks entries up
   and finally edits it, ending the program at the first check that does not hold. The spectrum
   "current" and the list "hits" are shared: reading an entry or looking one up overwrites them.
   The steps of main() therefore depend on their order, the edits above all, which work on whatever
   the last look-up left in "current". */
#define CHECK(condition) check(condition, __LINE__, #condition)

/* The checked conditions hold the calls that do the work, so they must run in every build, which
   assert() would not ensure. */
static void check(int holds, int line, const char* condition) {
  if (holds) return;
  fprintf(stderr, "line %d: %s\n", line, condition);
  exit(EXIT_FAILURE);
}

/* Added in this order to an empty library, they get the ids 1, 2 and 3, on which the look-ups by
   id rely. */
static const char* const kLibrary[] = {
    "Name: Toluene\nFormula: C7H8\nMW: 92\nCAS#: 108-88-3\nNum Peaks: 5\n"
    "39 100; 63 70; 65 120; 91 999; 92 750\n",
    "Name: Acetone\nFormula: C3H6O\nMW: 58\nNum Peaks: 4\n15 200; 42 70; 43 999; 58 350\n",
    "Name: Caffeine\nPrecursorMZ: 195.0877\nNum Peaks: 5\n"
    "42.034 50\n69.045 40\n83.060 90\n110.071 200\n138.066 999\n",
};
static const char kToluene[] =
    "Name: A\nMW: 92\nNum Peaks: 5\n39 120; 63 60; 65 100; 91 999; 92 700\n";
/* Toluene with its heavy peaks moved by the difference in weight, 126 - 92 = 34: 65, 91 and 92
   become 99, 125 and 126, while 39 and 63 stay. A hybrid search has to see through that shift. */
static const char kChlorotoluene[] =
    "Name: B\nMW: 126\nNum Peaks: 5\n39 100; 63 70; 99 120; 125 999; 126 750\n";
static const char kCaffeine[] =
    "Name: C\nPrecursorMZ: 195.0890\nNum Peaks: 4\n42.035 60\n83.061 70\n110.070 250\n138.067 "
    "999\n";
/* Lighter than caffeine by 195.0877 - 181.0720 = 14.0157, and so are two of its peaks: 138.066
   becomes 124.050 and 110.071 becomes 96.055. The other two stay in place. */
static const char kTheophylline[] =
    "Name: D\nPrecursorMZ: 181.0720\nNum Peaks: 4\n42.034 60\n69.045 70\n96.055 250\n124.050 999\n";

static spectrum current;
static hit_list hits;

/* The file must be closed before it is read, or its text might still sit in the buffer. The result
   points at the shared record, which the next call overwrites. */
static spectrum* read_entry(const char* entry) {
  FILE* file = fopen("entry.msp", "w");
  CHECK(file != NULL && fputs(entry, file) >= 0 && fclose(file) == 0);
  CHECK(read_from_file("entry.msp", "0", &current) == RADIDA_OK);
  return &current;
}

static int ranks_first(const char* query, radida_search_options options, const char* name) {
  return search(read_entry(query), options, &hits) == RADIDA_OK && hits.count > 0 &&
         hits.matches[0] > 700 && strcmp(hits.names[0], name) == 0;
}

/* Leaves the spectrum that it found in "current", where main() picks it up for editing. */
static int finds_only(uint32_t code, const char* text, const char* name) {
  return look_up(code, text, &hits) == RADIDA_OK && hits.count == 1 &&
         read_from_library(hits.locators[0], &current) == RADIDA_OK &&
         strcmp(current.record.name, name) == 0;
}

int main(void) {
  CHECK(CreateUserLibrary(".", "library") == RADIDA_OK);
  CHECK(open_library("library", ".") == RADIDA_OK);
  for (int i = 0; i < 3; ++i) CHECK(add_spectrum(read_entry(kLibrary[i])) == RADIDA_OK);

  CHECK(ranks_first(kToluene, kIdentity, "Toluene"));
  CHECK(ranks_first(kToluene, kSimilarity, "Toluene"));
  CHECK(ranks_first(kChlorotoluene, kHybrid, "Toluene"));
  CHECK(ranks_first(kCaffeine, kMsms, "Caffeine"));
  CHECK(ranks_first(kTheophylline, kHybridMsms, "Caffeine"));

  CHECK(finds_only(RADIDA_FIND_BY_CAS, "108883", "Toluene"));
  CHECK(finds_only(RADIDA_FIND_BY_FORMULA, "C7H8", "Toluene"));
  CHECK(finds_only(RADIDA_FIND_BY_WEIGHT, "80-100", "Toluene"));
  CHECK(finds_only(RADIDA_FIND_BY_PRECURSOR, "m 195.088 r 10", "Caffeine"));
  /* The entry gives a weight of 92 only; 92.0626 is the exact mass of C7H8, 7 x 12 + 8 x 1.007825. */
  CHECK(finds_only(RADIDA_FIND_BY_EXACT_MASS, "m 92.0626 r 5", "Toluene"));

  /* "current" still holds toluene from the look-up just above; another look-up in between would
     rename a different spectrum. */
  strcpy(current.record.name, "Methylbenzene");
  CHECK(replace_spectrum(&current) == RADIDA_OK);
  /* The look-up has to come first, as it puts acetone into the record that is then deleted. */
  CHECK(finds_only(RADIDA_FIND_BY_ID, "2", "Acetone") && delete_spectrum(&current) == RADIDA_OK);
  /* Id 2 is deleted and 35 was never given out, so the range finds just the renamed spectrum,
     which has kept its id 1. */
  CHECK(finds_only(RADIDA_FIND_BY_ID, "1-2,35", "Methylbenzene"));
  close_libraries();
  return EXIT_SUCCESS;
}
