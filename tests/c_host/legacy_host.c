/* A C99 host with one user library, through the legacy entry: legacy_host FOLDER
   It runs at level 0 with blocks that end at a page which must not be touched, then at level 300.
 */
#include <radida/radida.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "system.h"

/* Runs a user library through its life: create, fill, search, delete from, close and reopen. All
   calls share the one request block io, which the helpers fill and run() submits, so what one
   operation leaves there is input for the next. The same searches run twice, first with short
   blocks and then, after the level is raised, with whole ones. The checks stay in every build,
   unlike assert(), and must, since the operations themselves run inside them. */
#define CHECK(condition) check(condition, __LINE__, #condition)
#define MAX_HITS 100

/* Ends the program at the first failure, as later steps build on earlier ones. */
static void check(int holds, int line, const char* condition) {
  if (holds) return;
  fprintf(stderr, "line %d: %s\n", line, condition);
  exit(1);
}

/* The CAS number is held without its hyphens, so 108-88-3 is 108883. Each peak is an m/z and an
   abundance, and describe() counts on five of them. */
typedef struct {
  const char* name;
  const char* formula;
  const char* inchikey;
  uint32_t cas;
  uint32_t mw;
  uint32_t peaks[5][2];
} compound;

/* The order matters: main() expects the ids 1, 2 and 3 from it, and other functions pick toluene
   and acetone by index. */
static const compound kCompounds[] = {
    {"Benzene",
     "C6H6",
     "UHOVQNZJYSORNB-UHFFFAOYSA-N",
     71432,
     78,
     {{39, 110}, {51, 190}, {52, 180}, {77, 250}, {78, 999}}},
    {"Toluene",
     "C7H8",
     "YXFVVABEGXRONW-UHFFFAOYSA-N",
     108883,
     92,
     {{39, 100}, {51, 60}, {65, 120}, {91, 999}, {92, 750}}},
    {"Acetone",
     "C3H6O",
     "CSCPPACGZOOCGX-UHFFFAOYSA-N",
     67641,
     58,
     {{15, 200}, {27, 60}, {42, 70}, {43, 999}, {58, 350}}},
};

static radida_search_io io;
static radida_locator locators[MAX_HITS];
static int32_t scores[MAX_HITS];
static uint32_t numbers[MAX_HITS];
static char folder[512];

/* Unless whole, the block ends where first_later_field would begin, so touching that field hits
   the guard page. */
#define BLOCK(type, first_later_field, whole) \
  before_guard_page((whole) ? sizeof(type) : offsetof(type, first_later_field))

/* The second call replaces the blocks, so query and record must be described again before they are
   used. */
static void make_blocks(int whole) {
  io.query = BLOCK(radida_query_block, precursor_mz, whole);
  io.spectrum = BLOCK(radida_query_block, precursor_mz, whole);
  io.options = BLOCK(radida_option_block, precursor_tolerance, whole);
  io.constraints = BLOCK(radida_constraints, field_text, whole);
  io.record = BLOCK(radida_record_block, references, whole);
  io.hit_list = BLOCK(radida_hit_list, column_arrays, whole);
  io.hit_list->capacity = io.hit_list->wanted = MAX_HITS;
  io.hit_list->locators = locators;
  io.hit_list->scores = scores;
  io.hit_list->numbers = numbers;
  /* Replaces the block made above, so the second round runs without constraints. */
  if (whole) io.constraints = NULL;
}

/* The buffer is static because io.text still points to it after the return. The text, with its
   NUL, must fit 512 bytes. */
static int32_t run(uint32_t operation, const char* text) {
  static char buffer[512];
  io.text = strcpy(buffer, text);
  radida_search(operation, &io);
  return io.result;
}

/* The folder must be set before this; main() builds it from its argument. */
static void open_library(void) {
  io.library_count = 1;
  io.library_folders = io.user_folder = folder;
  io.library_kinds = "\2";
  io.library_selection = "\1";
  CHECK(run(RADIDA_OP_OPEN, "") == RADIDA_OK);
}

static void describe(const compound* what) {
  strcpy(io.record->name, what->name);
  strcpy(io.record->formula, what->formula);
  io.record->cas = what->cas;
  io.record->mw = what->mw;
  io.query->num_peaks = 5;
  for (int i = 0; i < 5; ++i) {
    io.query->mz[i] = what->peaks[i][0];
    io.query->abundance[i] = what->peaks[i][1];
  }
}

/* Returns the id that the library gave. The tags are one field, "$:28" and a key of 27 characters,
   so 31 of the 64 bytes are used and the zeros after them close the list. */
static uint32_t add(const compound* what) {
  char tags[64] = "$:28";
  describe(what);
  io.record->tags = strcat(tags, what->inchikey);
  io.record->tags_capacity = sizeof tags;
  io.record->tags_count = 1;
  CHECK(run(RADIDA_OP_ADD_SPECTRUM, "") == RADIDA_OK);
  /* The tags live on this function's stack, so the record must not keep pointing to them. */
  io.record->tags = NULL;
  return io.record->id;
}

/* Reads the spectrum into the shared record, so it overwrites what describe() put there. */
static int is_named(radida_locator locator, const char* name) {
  io.locator = locator;
  return run(RADIDA_OP_READ_SPECTRUM, "") == RADIDA_OK && strcmp(io.record->name, name) == 0;
}

/* The count is tested before is_named(), which runs an operation of its own and so changes
   io.result. */
static int finds_only(uint32_t operation, const char* text, const char* name) {
  return run(operation, text) == RADIDA_OK && io.hit_list->count == 1 &&
         is_named(locators[0], name);
}

static void find_and_search_toluene(void) {
  CHECK(run(RADIDA_OP_FIND_BY_ID, "2") == RADIDA_OK && is_named(io.found_locator, "Toluene"));
  /* Looks at what the read inside is_named() left behind: peak 3 of toluene is the one at 91. */
  CHECK(io.spectrum->num_peaks == 5 && io.spectrum->mz[3] == 91 && io.record->id == 2);
  CHECK(run(RADIDA_OP_FIND_BY_NAME, "toluene") == RADIDA_OK &&
        is_named(io.found_locator, "Toluene"));
  CHECK(finds_only(RADIDA_OP_FIND_BY_CAS, "108-88-3", "Toluene"));
  CHECK(finds_only(RADIDA_OP_FIND_BY_FORMULA, "C7H8", "Toluene"));
  /* The weights stored are 78, 92 and 58, so the range holds toluene alone. */
  CHECK(finds_only(RADIDA_OP_FIND_BY_WEIGHT, "80-100", "Toluene"));
  CHECK(finds_only(RADIDA_OP_FIND_BY_EXACT_MASS, "m 92.0626 r 5", "Toluene"));

  describe(&kCompounds[1]);
  io.options->flags = 'I' | RADIDA_FLAG_EXCLUDE_PRECURSOR;
  /* COMPARE works on the hits of the presearch, so the order counts. The query equals a stored
     spectrum, which must score 999. */
  CHECK(run(RADIDA_OP_PRESEARCH, "") == RADIDA_OK && run(RADIDA_OP_COMPARE, "") == RADIDA_OK);
  CHECK(numbers[0] == 108883 && scores[0] == 999);
  CHECK(run(RADIDA_OP_ONE_PASS_SEARCH, "") == RADIDA_OK && numbers[0] == 108883 &&
        scores[0] == 999);
  CHECK(run(RADIDA_OP_FILTER_HITS, "") == RADIDA_OK && is_named(locators[0], "Toluene"));
}

/* Uses fields that the short blocks leave out, so it needs make_blocks(1) first. The query is
   benzene but the key is acetone's, which shows that the key decides. */
static void use_later_fields(void) {
  describe(&kCompounds[0]);
  strcpy(io.options->inchikey, kCompounds[2].inchikey);
  io.options->inchikey_level = 1;
  CHECK(finds_only(RADIDA_OP_ONE_PASS_SEARCH, "", "Acetone"));
  /* Otherwise the key would still restrict the searches that follow. */
  io.options->inchikey_level = 0;

  static const compound kIon = {
      "Caffeine", "C8H10N4O2", "RYYVLZVUVIJVGH-UHFFFAOYSA-N",
      58082,      194,         {{42, 50}, {69, 40}, {110, 200}, {138, 999}, {195, 300}}};
  /* The same five peaks in the same order as above, with finer m/z values. */
  char* lines[] = {"42.034\t50", "69.045\t40", "110.071\t200", "138.066\t999", "195.088\t300"};
  io.query->peak_lines = lines;
  io.query->peak_lines_count = 5;
  io.query->precursor_mz = radida_dbl_to_f32(195.0877);
  /* describe(), called by add(), leaves the peak lines and the precursor alone, so they can be set
     beforehand. Three spectra came before, hence id 4. */
  CHECK(add(&kIon) == 4);
  CHECK(finds_only(RADIDA_OP_FIND_BY_PRECURSOR, "m 195.088 r 10", "Caffeine"));
}

int main(int argc, char** argv) {
  CHECK(argc == 2 && CreateUserLibrary(argv[1], "own") == RADIDA_OK);
  snprintf(folder, sizeof folder, "%s/own", argv[1]);
  CHECK(GetLibraryType(folder, 0) == RADIDA_USER_LIBRARY);

  make_blocks(0);
  CHECK(run(RADIDA_OP_CLOSE, "") == RADIDA_E_NOT_OPEN);
  open_library();
  for (uint32_t i = 0; i < 3; ++i) CHECK(add(&kCompounds[i]) == i + 1);
  find_and_search_toluene();

  /* The level is raised before the blocks grow, and no search runs in between. */
  CHECK(run(RADIDA_OP_SET_LEVEL, "3.0") == RADIDA_OK);
  make_blocks(1);
  find_and_search_toluene();
  use_later_fields();

  CHECK(run(RADIDA_OP_DELETE_SPECTRUM, "1") == RADIDA_OK);
  /* Four were added and one deleted. */
  CHECK(run(RADIDA_OP_CLOSE, "") == RADIDA_OK && GetNumberOfEntries(folder) == 3);
  open_library();
  CHECK(run(RADIDA_OP_FIND_BY_ID, "1") == RADIDA_E_FAILED);
  /* Ids are not renumbered after a deletion: 1 stays vacant even after reopening, and the range
     gives only 2. */
  CHECK(finds_only(RADIDA_OP_FIND_BY_ID, "1-2", "Toluene"));
  return run(RADIDA_OP_CLOSE, "");
}
