// What a run is asked to paint on, as the host describes it, and whether it
// can be painted: the checks a run makes before any work. No host call here,
// so every frame of the plug-in shares them.
#pragma once

#include <cstdint>
#include <string>

struct StrokeTarget
{
  int32_t     image;            // the image of the call
  bool        image_valid;      // it names an image
  int32_t     drawable;         // the drawable of the call, -1 for none
  bool        drawable_valid;   // it names a drawable; the rest only then
  int32_t     drawable_image;   // the image that drawable belongs to
  bool        group;            // a layer group, whose pixels are its children's
  bool        selection_mask;   // the image's selection, which the stroke is
                                // drawn through
  bool        content_locked;   // its pixels are locked, or those of the layer
                                // of a mask, or of a group it lies in
  std::string name;             // the drawable's name, for the messages
};

// Empty when the drawable can be stroked. Otherwise why not, in the words of
// the host's own stroke: a run that gets one is a calling error and changes
// nothing. The first that applies is given, in the host's order: the image,
// no drawable, a drawable of another image, locked pixels, a group; then the
// selection mask, which the host's stroke paints but this one cannot: it
// draws the stroke as a selection and gives the user's back at the end.
std::string stroke_target_problem (const StrokeTarget &target);
