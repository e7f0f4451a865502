// Writes the seed inputs of the fuzz corpus: real paths (straight, curvy,
// closed, doubled anchors, hairpins, long wavy runs) under a few settings, in
// both input forms. The files are kept in the repository; run this again
// only to change the seeds.
//
//   fuzz_write_seeds tests/fuzz/corpus

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_input.h"

namespace {

struct Anchor
{
  double x, y;     // the anchor
  double hx, hy;   // its outgoing handle, relative; the incoming one mirrors it
};

std::vector<double>
control_points (const std::vector<Anchor> &anchors)
{
  std::vector<double> points;
  for (const Anchor &a : anchors)
    points.insert (points.end (), { a.x - a.hx, a.y - a.hy, a.x, a.y,
                                    a.x + a.hx, a.y + a.hy });
  return points;
}

std::vector<Anchor>
wave (int count, double step, double amplitude)
{
  std::vector<Anchor> anchors;
  for (int k = 0; k < count; k++)
    anchors.push_back ({ 10 + k * step, 100 + (k % 2 ? -amplitude : amplitude),
                         step * 0.4, 0 });
  return anchors;
}

struct SeedPath
{
  const char          *name;
  std::vector<Anchor>  anchors;
  bool                 closed;
};

struct SeedSettings
{
  const char  *name;
  TaperValues  values;
};

void
write (const std::string &path, const std::vector<uint8_t> &bytes)
{
  std::ofstream out (path, std::ios::binary);
  out.write (reinterpret_cast<const char *> (bytes.data ()),
             static_cast<std::streamsize> (bytes.size ()));
}

} // namespace

int
main (int argc, char **argv)
{
  if (argc != 2)
    {
      std::fprintf (stderr, "usage: %s DIRECTORY\n", argv[0]);
      return 2;
    }
  const std::string dir = argv[1];
  constexpr double k = 0.5523 * 60;   // handle of a quarter circle, radius 60

  const SeedPath paths[] = {
    { "straight", { { 20, 50, 0, 0 }, { 180, 50, 0, 0 } }, false },
    { "curvy", { { 20, 150, 0, -90 }, { 100, 60, 40, 0 }, { 180, 150, 0, 90 } }, false },
    { "closed", { { 160, 100, 0, k }, { 100, 160, -k, 0 }, { 40, 100, 0, -k },
                  { 100, 40, k, 0 } }, true },
    { "corners", { { 20, 20, 0, 0 }, { 100, 20, 0, 0 }, { 100, 80, 0, 0 },
                   { 30, 60, 0, 0 } }, false },
    { "doubled_anchors", { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 40, 0, 0, 0 },
                           { 40, 0, 0, 0 }, { 40, 30, 0, 0 } }, false },
    { "hairpin", { { 0, 0, 0, 0 }, { 50, 0, 0, 0 }, { 0, 0, 0, 0 } }, false },
    { "near_hairpin", { { 0, 0, 0, 0 }, { 50, 0, 0, 0 }, { 0, 0.3, 0, 0 } }, false },
    { "loop", { { 0, 0, 120, 0 }, { 0, 0, 0, 120 } }, false },
    { "wavy", wave (40, 25, 20), false },
  };
  const SeedSettings settings[] = {
    { "defaults", taper_defaults },
    { "round", { 30, 2, 1, 0.5, 0, 1, 1, 10, 1 } },
    { "square_bevel", { 4, 24, 0.5, 1, 1, 2, 2, 2, 0 } },
  };

  int written = 0;
  for (const SeedPath &p : paths)
    for (const SeedSettings &s : settings)
      for (FuzzDecoder d : { FuzzDecoder::nice, FuzzDecoder::raw })
        {
          FuzzStroke stroke;
          stroke.points = control_points (p.anchors);
          stroke.closed = p.closed;
          stroke.values = s.values;
          write (dir + "/seed-" + p.name + "-" + s.name
                 + (d == FuzzDecoder::raw ? "-raw" : "-nice"),
                 fuzz_encode (d, stroke));
          written++;
        }
  std::printf ("%d seeds written to %s\n", written, dir.c_str ());
  return 0;
}
