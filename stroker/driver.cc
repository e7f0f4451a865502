#include "driver.h"

#include <utility>

#include "intl.h"
#include "stroke_core.h"
#include "taper_values.h"

namespace {

// The run's calls to the host, each checked: the first that fails is kept
// with the host's message, and every later one is not made.
class Run
{
public:
  explicit Run (DriverHost &host) : host_ (host) {}

  // Makes the call unless an earlier one failed; false when either did.
  // `failure` is what is said when the host has no message of its own.
  template <typename Call>
  bool operator() (const char *failure, Call &&call)
  {
    if (! result_.ok)
      return false;
    if (std::forward<Call> (call) ())
      return true;
    result_.ok = false;
    result_.message = host_.last_error ();
    if (result_.message.empty ())
      result_.message = _(failure);
    return false;
  }

  bool ok () const { return result_.ok; }
  DriveResult result () const { return result_; }

private:
  DriverHost &host_;
  DriveResult result_;
};

// The final phase: the only one that changes the image, in one undo group.
//
// Undo: every selection change (the union selected, clipped, the
// user's selection given back) is recorded, one copy of the selection mask
// each, and so are the saved channel and the fill. Undo takes all of it
// back in one step; redo paints again. Nothing is frozen, so a run that is
// ended at any moment leaves the undo stack working, and the host closes
// the group it left open: one undo then gives the user's image back.
void
paint (Run &run, DriverHost &host, int32_t drawable, int32_t image,
       const std::vector<Contour> &contours)
{
  if (! run (N_("GIMP could not open an undo group."),
             [&] { return host.undo_group_start (image); }))
    return;

  bool    empty = true;
  int32_t saved = -1;
  if (run (N_("GIMP could not read the selection."),
           [&] { return host.selection_is_empty (image, empty); })
      && ! empty)
    run (N_("GIMP could not save the selection."),
         [&] { return host.selection_save (image, saved); });
  const bool had_selection = ! empty;

  // From here on the selection may have changed, even by a selection that
  // failed (the host's clean-up after it can): it is given back whatever
  // happens.
  const bool selecting = run.ok ();
  if (run (N_("GIMP could not select the stroke."),
           [&] { return host.select_contours (image, contours, tvals.antialiased != 0); }))
    host.progress_update (1.0);

  if (had_selection)
    run (N_("GIMP could not clip the stroke to the selection."),
         [&] { return host.selection_intersect (image, saved); });

  // The stroke may select nothing once clipped to the user's selection; an
  // empty selection would fill the whole layer.
  bool stroke_empty = true;
  if (run (N_("GIMP could not read the selection."),
           [&] { return host.selection_is_empty (image, stroke_empty); })
      && ! stroke_empty)
    run (N_("GIMP could not fill the stroke."),
         [&] { return host.edit_fill (drawable, tvals.fill != 0); });

  // After a failure, what can be put back is put back without looking.
  const auto restore = [&] { return had_selection ? host.selection_load (image, saved)
                                                  : host.selection_none (image); };
  if (run.ok ())
    run (N_("GIMP could not restore the selection."), restore);
  else if (selecting)
    restore ();

  // Closed whatever happened; a failure before this one stays the one told.
  const auto close = [&] { return host.undo_group_end (image); };
  if (run.ok ())
    run (N_("GIMP could not close the undo group."), close);
  else
    close ();
}

} // namespace

DriveResult
drive_path (DriverHost &host, int32_t drawable, int32_t image, int32_t path)
{
  Run run (host);

  run (N_("GIMP could not start the progress bar."),
       [&] { return host.progress_init (_("Stroking path with taper...")); });

  int32_t width = 0, height = 0;
  run (N_("GIMP could not read the image's size."),
       [&] { return host.image_size (image, width, height); });

  std::vector<int32_t> strokes;
  run (N_("GIMP could not read the path's strokes."),
       [&] { return host.get_strokes (path, strokes); });
  if (! run.ok ())
    return run.result ();

  // Nothing outside the image can be painted; a margin of a pixel keeps the
  // antialiased edge pixels along the image's border as they would be.
  const Box image_box { -1.0, -1.0, width + 1.0, height + 1.0 };
  PolygonUnion unite (image_box,
                      [&] (double fraction)
                      { host.progress_update (stroke_progress_share * fraction); });
  START       = 1;
  num_strokes = static_cast<int32_t> (strokes.size ());
  std::vector<double> points;
  for (int32_t i = 0; i < num_strokes; i++)
    {
      bool closed = false;
      if (! run (N_("GIMP could not read a stroke of the path."),
                 [&] { return host.stroke_points (path, strokes[i], points, closed); }))
        return run.result ();
      stroke_core (points.data (), static_cast<int> (points.size ()), closed,
                   i, num_strokes, unite, &image_box);
    }

  const std::vector<Contour> contours = unite.contours ();
  if (contours.empty ())
    return run.result ();

  paint (run, host, drawable, image, contours);
  return run.result ();
}
