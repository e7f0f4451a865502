// The path stroking driver: the flow of one run over all strokes of a path.
// The flow is written against DriverHost, so that it reads like the run and
// a test can record the host calls it makes; GimpDriverHost forwards them.
#pragma once

#include <cstdint>
#include <vector>

class DriverHost
{
public:
  virtual ~DriverHost () = default;

  virtual void    progress_init      (const char *message) = 0;
  virtual bool    selection_is_empty (int32_t image) = 0;
  virtual int32_t selection_save     (int32_t image) = 0;
  // Writes the count into num_strokes and returns the stroke ids.
  virtual std::vector<int32_t> get_strokes (int32_t path) = 0;
  virtual void    stroke             (int32_t image, int32_t path,
                                      int32_t stroke_id, int32_t index) = 0;
  virtual void    selection_sharpen  (int32_t image) = 0;
  // Intersects the saved channel into the selection.
  virtual void    selection_intersect (int32_t channel) = 0;
  virtual void    edit_fill          (int32_t drawable, bool pattern) = 0;
  virtual void    selection_none     (int32_t image) = 0;
  virtual void    selection_load     (int32_t channel) = 0;
  virtual void    undo_freeze        (int32_t image) = 0;
  virtual void    undo_thaw          (int32_t image) = 0;
};

// Strokes every stroke of `path` into the selection of `image`, fills it on
// `drawable` and gives the user's selection back.
void drive_path (DriverHost &host, int32_t drawable, int32_t image, int32_t path);
