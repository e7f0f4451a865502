// Reads from GIMP through a buffer while a run is under way (both GIMPs).
#pragma once

#include <glib.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

// libgimpbase's wire layer, through which libgimp reads every message from
// GIMP, lets its reads be replaced: exported by libgimpbase 2.0 and 3.0
// (part of its ABI since 2.4), though its header is not installed. Neither
// libgimp replaces them itself.
using WireReadFn = gboolean (*) (GIOChannel *channel, const guint8 *buf, gulong count,
                                 gpointer user_data);
extern "C" void gimp_wire_set_reader (WireReadFn read_func);

// libgimp reads a message from GIMP one field at a time, each with a read
// of its own from the pipe: a dozen for each tile written, one for each
// double of a path's points in GIMP 2.10 (6 000 for a 1 000-anchor
// stroke). While a run is under way its reads go through this buffer
// instead, which takes at once what the pipe holds.
// Nothing else reads the pipe meanwhile: a run installs no temporary
// procedure and no main loop watches the pipe. Every answer is read whole
// before the next call is made, so the buffer is empty at the end of the
// run and libgimp's own reads take over again; were anything left in it,
// the buffer would stay in place and go on serving it.
class BufferedWireReads
{
public:
  BufferedWireReads () { gimp_wire_set_reader (read); }

  ~BufferedWireReads ()
  {
    if (begin_ == end_)
      gimp_wire_set_reader (nullptr);
  }

  BufferedWireReads (const BufferedWireReads &) = delete;
  BufferedWireReads &operator= (const BufferedWireReads &) = delete;

private:
  static gboolean read (GIOChannel *channel, const guint8 *buf, gulong count, gpointer)
  {
    // The wire layer hands a buffer to fill as a pointer to const.
    auto *out = const_cast<guint8 *> (buf);
    while (count > 0)
      {
        if (begin_ == end_ && ! refill (g_io_channel_unix_get_fd (channel)))
          return FALSE;
        const std::size_t take = std::min<std::size_t> (count, end_ - begin_);
        std::memcpy (out, data_ + begin_, take);
        begin_ += take;
        out    += take;
        count  -= take;
      }
    return TRUE;
  }

  // Waits for what GIMP sends next and takes all of it that has come.
  // False when GIMP has gone (the pipe closed) or the read failed: libgimp
  // then ends the plug-in, as its own reads would.
  static bool refill (int fd)
  {
    for (;;)
      {
        const ssize_t n = ::read (fd, data_, sizeof data_);
        if (n > 0)
          {
            begin_ = 0;
            end_   = static_cast<std::size_t> (n);
            return true;
          }
        if (n == 0)
          return false;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
          {
            pollfd wait { fd, POLLIN, 0 };
            if (poll (&wait, 1, -1) < 0 && errno != EINTR)
              return false;
          }
        else if (errno != EINTR)
          return false;
      }
  }

  static inline guint8      data_[65536];
  static inline std::size_t begin_ = 0, end_ = 0;
};
