/*
 * Hands the arguments after the program name to Run and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/korvan/KorvanCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return korvan::tool::Run(arguments, std::cout, std::cerr);
}
