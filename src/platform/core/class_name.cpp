/*
 * Turns a runtime type into its bare class name, or works from the raw name when demangling fails.
 */
#include "platform/core/class_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace sr {

std::string PlainClassName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates with malloc, hence the free deleter.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Drop template arguments, then the namespace.
  if (const auto lt = full.find('<'); lt != std::string::npos) full.erase(lt);
  // Cutting the template arguments first keeps their `::` out of this search: `sr::Box<sr::Item>`
  // gives `Box`.
  if (const auto sep = full.rfind("::"); sep != std::string::npos) full.erase(0, sep + 2);
  return full;
}

}  // namespace sr
