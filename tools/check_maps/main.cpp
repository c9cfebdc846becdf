// check_maps MAPS_FOLDER: checks Map1.json to Map100.json and tiles.tsj against the stage rules;
// one line per fault, a summary line, exit status 1 on any fault.

#include <cstdio>
#include <string>

#include "maps/map_checker.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]).starts_with("-")) {
    std::fprintf(stderr, "usage: check_maps MAPS_FOLDER (the folder holding Map1.json)\n");
    return 2;
  }
  const std::vector<std::string> faults = bf::maps::MapChecker::CheckFolder(argv[1]);
  for (const std::string& fault : faults) std::printf("%s\n", fault.c_str());
  if (faults.empty()) {
    std::printf("check_maps: all %d maps pass\n", bf::maps::kStageCount);
    return 0;
  }
  std::printf("check_maps: %zu fault%s\n", faults.size(), faults.size() == 1 ? "" : "s");
  return 1;
}
