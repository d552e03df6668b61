/*
 * Hands the arguments, minus the program name, to RunCommand.
 */
#include <iostream>
#include <string>
#include <vector>

#include "coupon_cli.h"

int main(int argc, char** argv) {
    return vf::coupons::RunCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
