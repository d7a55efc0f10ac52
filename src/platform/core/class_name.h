// Plain (unqualified) class names for log texts and object names.
#pragma once

#include <string>
#include <typeinfo>

namespace sr {

[[nodiscard]] std::string PlainClassName(const std::type_info& type);

template <class T>
[[nodiscard]] const std::string& ClassNameOf() {
  static const std::string name = PlainClassName(typeid(T));
  return name;
}

}  // namespace sr
