// A small client for GIMP's Script-Fu server, for the GUI tests.
//
//   script_fu_client [--timeout SECONDS] PORT COMMAND
//       Sends COMMAND to the server on 127.0.0.1:PORT and prints the text of
//       the answer. Exit status: 0 success, 1 the command failed (the
//       server's error text goes to stderr), 2 no answer (connection refused,
//       time-out, broken reply).
//   script_fu_client --free-port
//       Prints a TCP port on 127.0.0.1 that is free at this moment.
//
// A request is 'G', the command's length as two bytes big-endian, and the
// command. The answer is a magic byte, an error byte (0 for success), the
// text's length as two bytes big-endian, and the text.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int EXIT_COMMAND_FAILED = 1;
constexpr int EXIT_NO_ANSWER      = 2;

using Clock = std::chrono::steady_clock;

class Socket
{
public:
  Socket () : fd_ (socket (AF_INET, SOCK_STREAM, 0)) {}
  ~Socket () { if (fd_ >= 0) close (fd_); }
  Socket (const Socket &) = delete;
  Socket &operator= (const Socket &) = delete;
  int fd () const { return fd_; }

private:
  int fd_;
};

sockaddr_in
loopback (int port)
{
  sockaddr_in address {};
  address.sin_family      = AF_INET;
  address.sin_port        = htons (static_cast<uint16_t> (port));
  address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  return address;
}

int
print_free_port ()
{
  Socket s;
  sockaddr_in address = loopback (0);
  socklen_t   length  = sizeof address;
  if (s.fd () < 0
      || bind (s.fd (), reinterpret_cast<sockaddr *> (&address), length) != 0
      || getsockname (s.fd (), reinterpret_cast<sockaddr *> (&address), &length) != 0)
    {
      std::perror ("free port");
      return EXIT_NO_ANSWER;
    }
  std::printf ("%d\n", ntohs (address.sin_port));
  return 0;
}

// Reads exactly n bytes before the deadline.
bool
read_full (int fd, char *buffer, size_t n, Clock::time_point deadline)
{
  size_t done = 0;
  while (done < n)
    {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (
        deadline - Clock::now ()).count ();
      if (left <= 0)
        return false;
      pollfd p { fd, POLLIN, 0 };
      const int ready = poll (&p, 1, static_cast<int> (left));
      if (ready < 0 && errno == EINTR)
        continue;
      if (ready <= 0)
        return false;
      const ssize_t got = read (fd, buffer + done, n - done);
      if (got <= 0)
        return false;
      done += static_cast<size_t> (got);
    }
  return true;
}

bool
write_full (int fd, const std::string &data)
{
  size_t done = 0;
  while (done < data.size ())
    {
      const ssize_t put = write (fd, data.data () + done, data.size () - done);
      if (put < 0 && errno == EINTR)
        continue;
      if (put <= 0)
        return false;
      done += static_cast<size_t> (put);
    }
  return true;
}

int
send_command (int port, const std::string &command, double timeout_seconds)
{
  if (command.size () > 0xffff)
    {
      std::fprintf (stderr, "command too long: %zu bytes\n", command.size ());
      return EXIT_NO_ANSWER;
    }

  const auto deadline = Clock::now ()
    + std::chrono::milliseconds (static_cast<long> (timeout_seconds * 1000));

  Socket s;
  sockaddr_in address = loopback (port);
  if (s.fd () < 0
      || connect (s.fd (), reinterpret_cast<sockaddr *> (&address), sizeof address) != 0)
    {
      std::fprintf (stderr, "cannot connect to port %d: %s\n", port,
                    std::strerror (errno));
      return EXIT_NO_ANSWER;
    }

  std::string request = "G";
  request += static_cast<char> (command.size () >> 8);
  request += static_cast<char> (command.size () & 0xff);
  request += command;
  if (! write_full (s.fd (), request))
    {
      std::fprintf (stderr, "cannot send the command\n");
      return EXIT_NO_ANSWER;
    }

  unsigned char header[4];
  if (! read_full (s.fd (), reinterpret_cast<char *> (header), sizeof header, deadline))
    {
      std::fprintf (stderr, "no answer within %g s\n", timeout_seconds);
      return EXIT_NO_ANSWER;
    }
  const size_t length = (size_t (header[2]) << 8) | header[3];
  std::string text (length, '\0');
  if (! read_full (s.fd (), text.data (), length, deadline))
    {
      std::fprintf (stderr, "answer cut short\n");
      return EXIT_NO_ANSWER;
    }

  if (header[1] != 0)
    {
      std::fprintf (stderr, "%s\n", text.c_str ());
      return EXIT_COMMAND_FAILED;
    }
  std::printf ("%s\n", text.c_str ());
  return 0;
}

int
usage ()
{
  std::fprintf (stderr,
                "usage: script_fu_client [--timeout SECONDS] PORT COMMAND\n"
                "       script_fu_client --free-port\n");
  return EXIT_NO_ANSWER;
}

} // namespace

int
main (int argc, char **argv)
{
  if (argc == 2 && std::strcmp (argv[1], "--free-port") == 0)
    return print_free_port ();

  double timeout = 60.0;
  int    first   = 1;
  if (argc > 2 && std::strcmp (argv[1], "--timeout") == 0)
    {
      timeout = std::atof (argv[2]);
      first   = 3;
    }
  if (argc - first != 2 || timeout <= 0)
    return usage ();

  const int port = std::atoi (argv[first]);
  if (port <= 0 || port > 0xffff)
    return usage ();
  return send_command (port, argv[first + 1], timeout);
}
