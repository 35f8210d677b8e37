/* A small host: makes a user library of one MSP file, and identifies the spectra of another.

   search_demo [library.msp queries.msp]

   The library is made in a folder under the current one, and deleted again. */
#include <radida/radida.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define LIBRARY_NAME "radida_demo_library"
#define INDEX_FILE LIBRARY_NAME "/spectra.txt"

enum { MAX_CANDIDATES = 6000, MAX_HITS = 3, NAME_SIZE = 40, LINE_SIZE = 1024 };

/* Gets the spectra of a file one by one, each with its number from 1 and the file's count. */
typedef void (*spectrum_handler)(radida_spectrum* spectrum, int number, int count);

static void check(int32_t result, const char* action) {
  if (result == RADIDA_OK) return;
  fprintf(stderr, "Cannot %s: result code %d\n", action, (int)result);
  exit(EXIT_FAILURE);
}

/* A field that is zero is absent, so each request starts from zeros and the one library. */
static radida_request new_request(void) {
  radida_request request;
  memset(&request, 0, sizeof request);
  request.library_count = 1;
  request.library_kinds[0] = RADIDA_USER_LIBRARY;
  return request;
}

static void open_new_library(void) {
  radida_request request = new_request();
  int32_t created = CreateUserLibrary(".", LIBRARY_NAME);
  if (created == RADIDA_E_LIBRARY_EXISTS) { /* from a run that was interrupted */
    strcpy(request.text, LIBRARY_NAME);
    created = newsearch(&request, RADIDA_CREATE_LIBRARY);
    request = new_request();
  }
  check(created, "create the library");
  check(newsearch(&request, RADIDA_START), "start");
  request.folder_list = LIBRARY_NAME;
  request.user_folder_text = LIBRARY_NAME;
  check(newsearch(&request, RADIDA_OPEN_LIBRARIES), "open the library");
}

static void delete_library(void) {
  radida_request request = new_request();
  remove(INDEX_FILE);
  newsearch(&request, RADIDA_DELETE_LIBRARY);
  newsearch(&request, RADIDA_CLOSE_LIBRARIES);
  remove(LIBRARY_NAME "/LIBSIGN.MSD");
  remove(LIBRARY_NAME);
}

/* The index of a file has a line for each spectrum, which ends in the spectrum's offset. */
static void for_each_spectrum(const char* path, spectrum_handler handle) {
  static radida_spectrum spectrum;
  radida_request request = new_request();
  request.spectrum_file = path;
  request.output_file = INDEX_FILE;
  request.query = &spectrum;
  check(newsearch(&request, RADIDA_INDEX_FILE), "index a spectrum file");

  FILE* index = request.file_number == 0 ? NULL : fopen(INDEX_FILE, "r");
  if (index == NULL) {
    fprintf(stderr, "No spectra in %s\n", path);
    exit(EXIT_FAILURE);
  }
  const int count = (int)request.file_number;
  int number = 0;
  for (char line[LINE_SIZE]; fgets(line, sizeof line, index) != NULL;) {
    const char* blank = strrchr(line, ' ');
    snprintf(request.text, sizeof request.text, "%s", blank == NULL ? "" : blank + 1);
    check(newsearch(&request, RADIDA_READ_SPECTRUM_AT), "read a spectrum");
    handle(&spectrum, ++number, count);
  }
  fclose(index);
}

/* Rewrites one line whenever another percent of the spectra is in. */
static void add_to_library(radida_spectrum* spectrum, int number, int count) {
  radida_request request = new_request();
  request.query = spectrum;
  check(newsearch(&request, RADIDA_ADD_SPECTRUM), "add a spectrum");
  if (number == count || number * 100 / count != (number - 1) * 100 / count) {
    printf("\rAdding spectra: %d of %d (%d%%)", number, count, number * 100 / count);
    fflush(stdout);
  }
}

static int percent_shown;

/* Prints a dot for each tenth of the search. Setting message->answer in a
   RADIDA_PROGRESS_CANCEL_QUERY would stop it. */
static void show_progress(radida_progress* message) {
  for (; percent_shown + 10 <= message->percent; percent_shown += 10) putchar('.');
  fflush(stdout);
}

/* The presearch lists the candidates, and the comparison turns that list into the ranked hits. */
static void identify(radida_spectrum* query, int number, int count) {
  static radida_locator locators[MAX_CANDIDATES];
  int32_t matches[MAX_HITS];
  int32_t reverse_matches[MAX_HITS];
  int32_t probabilities[MAX_HITS];
  char names[MAX_HITS][NAME_SIZE];
  (void)number;
  (void)count;

  printf("Searching ");
  percent_shown = 0;

  radida_request request = new_request();
  request.query = query;
  request.options.search_letter = RADIDA_IDENTITY;
  request.options.min_mz = -1;
  request.locators = locators;
  request.capacity = MAX_CANDIDATES;
  request.progress_callback = show_progress;
  request.progress_end = 50;
  const int32_t found = newsearch(&request, RADIDA_PRESEARCH);
  if (found != RADIDA_E_NO_CANDIDATES && found != RADIDA_E_LIST_FULL) check(found, "search");

  request.max_hits = MAX_HITS;
  request.scores = matches;
  request.second_scores = reverse_matches;
  request.probabilities = probabilities;
  request.names = names[0];
  request.entry_size = NAME_SIZE;
  request.out_size = sizeof names;
  request.progress_start = 50;
  request.progress_end = 100;
  check(newsearch(&request, RADIDA_COMPARE), "compare");

  printf("\n%-*s  Match  Reverse  Probability\n", NAME_SIZE + 5, query->name);
  for (int i = 0; i < request.count; ++i) {
    printf("  %d. %-*.*s  %5d  %7d  %10.1f%%\n", i + 1, NAME_SIZE, NAME_SIZE, names[i],
           (int)matches[i], (int)reverse_matches[i], probabilities[i] / 100.0);
  }
  puts(request.count == 0 ? "  No hits\n" : "");
}

int main(int argc, char** argv) {
  if (argc != 1 && argc != 3) {
    fprintf(stderr, "Usage: %s [library.msp queries.msp]\n", argv[0]);
    return EXIT_FAILURE;
  }
  open_new_library();
  atexit(delete_library);
  /* Whole seconds are what C99 has to offer, and enough for a library worth waiting for. */
  const time_t start = time(NULL);
  for_each_spectrum(argc == 3 ? argv[1] : SAMPLE_FOLDER "/library.msp", add_to_library);
  printf("\nThe library has %d spectra, added in %.0f s.\n\n",
         (int)GetNumberOfEntries(LIBRARY_NAME), difftime(time(NULL), start));
  for_each_spectrum(argc == 3 ? argv[2] : SAMPLE_FOLDER "/queries.msp", identify);
  return EXIT_SUCCESS;
}
