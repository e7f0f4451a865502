// The union of a run's polygons: the outline whose coverage an antialiased
// run fills instead of its polygons where the path overlaps itself so many
// times over that the polygons would cost far more to fill
// (unite_before_filling).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "coverage.h"
#include "polygon_clip.h"
#include "stroke_core.h"

// A stroke sink that unites the polygons it is handed, by the emission rule:
// a polygon that replaces the selection starts the union afresh, every other
// one is added to it. Each polygon counts as the host's free-select fills it,
// by the even-odd rule: a self-intersecting quadrilateral fills both lobes,
// a region that a polygon winds around twice is not filled.
//
// Only what lies in `box` counts (the image and a margin: nothing outside
// can be painted). Coordinates are held as integers in 1/256 pixel, the
// resolution of GIMP's scan conversion.
//
// The union is built per band of the box, 128 pixel rows high: each
// polygon goes to the bands it reaches (most to one or two), so that no
// ring Clipper builds is longer than a band's part of the outline. Memory
// follows the outline, not the number of polygons: each band unites its
// polygons in small batches as they come, and the batches' unions into
// pieces of doubling size, so that the work stays in proportion to the
// points handed over (times a logarithm) and the pieces hold about the
// outline's points. Polygons that reach over more than a few bands are
// united over the whole box instead; once their union covers the box, later
// polygons cost nothing until a polygon replaces the selection, and once a
// band's union covers the band, only their clipping.
class PolygonUnion final : public StrokeSink
{
public:
  using ProgressFn = std::function<void (double)>;

  // Progress values are handed on to `progress`, unchanged.
  explicit PolygonUnion (const Box &box, ProgressFn progress = {});
  ~PolygonUnion () override;

  PolygonUnion (const PolygonUnion &) = delete;
  PolygonUnion &operator= (const PolygonUnion &) = delete;

  void polygon  (const double *coords, int count) override;
  void progress (double fraction) override;

  // The union's outer contours and its holes, outer ones turning one way and
  // holes the other, so that they cover the union under either fill rule;
  // none of them cross. Each band's part is cut along the band lines (whole
  // pixel rows), and the pieces of neighbouring bands, which share edges on
  // the line between them, are joined again into whole contours; an outline
  // of over a million points is handed over in its pieces, which overlap
  // nowhere and fill the same pixels as the whole would. Edges of different
  // polygons that nearly coincide leave no crack (a sliver of the outline
  // 1/100 pixel wide, which GIMP would paint as a light line), whether it
  // lies within one contour or between two: each band's union is closed by
  // 4/256 pixel (grown and shrunk by as much, which fills every gap
  // narrower than 8/256 pixel and gives every other vertex back where it
  // was), then outline vertices within 3/256 pixel of a neighbour, of the
  // next but one or of the line through their neighbours are dropped; no
  // other vertex moves. An edge cut at a band line is cut within 1/256
  // pixel of where it crosses. Polygons that nothing overlaps and no band
  // line crosses come out exactly as they went in (to 1/256 pixel). Empty
  // when nothing was handed over, or nothing of it lies in the box.
  std::vector<Contour> contours ();

  // Points held at this moment, the union so far and the batch not yet
  // united: what the union's memory is in proportion to.
  std::size_t points_held () const;

private:
  struct State;
  std::unique_ptr<State> state_;
  ProgressFn             progress_;
};

// Whether the polygons are best united before an antialiased fill: where
// a path overlaps itself many times over (a dense spiral, a scribble gone
// over and over), their edges run over far more rows than their union's
// outline, and cairo's fill follows each on its 15 sub-rows: seconds to
// minutes, where uniting them first takes a fraction of that. Measured on
// one machine, the fill takes some 50 ns an edge row and sub-row, the
// union some 5 microseconds a point. The polygons are united when their
// edge rows pass 8 times their points (the fill would cost more than the
// union) and the rows they span are crossed by over 1 000 edges each on
// average (so deep an overlap that the union's outline has far fewer):
// a 150 000-anchor spiral whose turns lie a fraction of its width apart
// has 16 000 a row; the side-by-side benchmark's waves and scribbles,
// at most 4.4 edge rows a point or 610 edges a row, are filled as they are.
// Given the kept polygons' edge_rows and doubles_held (summed over several
// sets, as the preview's slabs are) and the rows their bounds span.
bool unite_before_filling (double edge_rows, std::size_t doubles_held, int rows);

// Replaces what `polygons` keeps by the contours of its union over `box`.
void unite_kept (PolygonSet &polygons, const Box &box);
