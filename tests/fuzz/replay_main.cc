// Replays fuzz inputs without libFuzzer: every file named, and every file in
// every directory named, goes once through the fuzz target, which aborts on
// a finding. Prints how many inputs ran.
//
//   stroke_fuzz_replay tests/fuzz/corpus [more files or directories ...]

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace fs = std::filesystem;

namespace {

bool
replay (const fs::path &file)
{
  std::ifstream in (file, std::ios::binary);
  if (! in)
    {
      std::fprintf (stderr, "cannot read %s\n", file.c_str ());
      return false;
    }
  const std::vector<char> bytes ((std::istreambuf_iterator<char> (in)),
                                 std::istreambuf_iterator<char> ());
  // Named before it runs, so that a finding's report says which input it was.
  std::fprintf (stderr, "%s\n", file.c_str ());
  LLVMFuzzerTestOneInput (reinterpret_cast<const uint8_t *> (bytes.data ()),
                          bytes.size ());
  return true;
}

} // namespace

int
main (int argc, char **argv)
{
  std::vector<fs::path> files;
  for (int k = 1; k < argc; k++)
    {
      const fs::path arg (argv[k]);
      if (fs::is_directory (arg))
        {
          for (const fs::directory_entry &e : fs::directory_iterator (arg))
            if (e.is_regular_file ())
              files.push_back (e.path ());
        }
      else
        files.push_back (arg);
    }
  if (files.empty ())
    {
      std::fprintf (stderr, "usage: %s FILE_OR_DIRECTORY...\n", argv[0]);
      return 2;
    }

  int failed = 0;
  for (const fs::path &f : files)
    if (! replay (f))
      failed++;
  std::printf ("%zu inputs replayed\n", files.size () - failed);
  return failed == 0 ? 0 : 1;
}
