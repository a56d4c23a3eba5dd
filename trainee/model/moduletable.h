// The module table: six built-in modules, then the teachers' tests found at
// start-up, with the run's counts of judged answers per module. Standard
// C++ only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trainee/model/session.h"

namespace trainee {

struct ModuleTable : ModuleCounters {
  std::vector<std::string> modheading;
  std::vector<std::string> modintro;
  std::vector<std::string> modfile;
  std::int16_t modcount = 6;

  // The six built-in modules' headings and descriptions, and no tests.
  void fillbuiltin();
  // Adds a test as the next module, 7 and up, and gives its number.
  int addtest(const std::string& file, const std::string& heading, const std::string& intro);
  // Counters for modules 0 to modcount, all 0.
  void clearcounts();
  // The first module whose heading is the text (exact, capitals count);
  // 0 when none is.
  int findmodule(const std::string& heading) const;
};

}  // namespace trainee
