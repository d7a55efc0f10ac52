// Checks the include rules of the layers on a source folder: `layering_check SRC`.
#include <iostream>

#include "house/layering_check.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: layering_check SRC\n";
    return 2;
  }
  return sr::house::RunLayeringCheck(argv[1], std::cout);
}
