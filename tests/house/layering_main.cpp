// Checks the include rules of the layers on a source folder: `layering_check SRC`; with
// `--architecture` prints the layer map docs/architecture.md holds.
#include <iostream>
#include <string_view>

#include "house/layering_check.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--architecture") {
    sr::house::PrintArchitecture(std::cout);
    return 0;
  }
  if (argc != 2) {
    std::cerr << "usage: layering_check SRC | --architecture\n";
    return 2;
  }
  return sr::house::RunLayeringCheck(argv[1], std::cout);
}
