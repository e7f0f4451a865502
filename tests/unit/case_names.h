// Test parameters print as their names. Without a printer of its own,
// GoogleTest prints a parameter as the bytes of the object, padding
// included, which is never written: valgrind reports every such read.
//
// Included inside nothing, the operator lives in the including file's
// unnamed namespace, where the case records are, so GoogleTest finds it for
// every record that has a `name`, alone or in a tuple.
#pragma once

#include <ostream>

namespace {

template <typename Case>
auto
operator<< (std::ostream &os, const Case &c) -> decltype (c.name, os)
{
  return os << c.name;
}

} // namespace
