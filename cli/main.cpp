#include <iostream>

#include "CliCommands.h"

int main(int argc, char** argv) {
    return digitrove::cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
