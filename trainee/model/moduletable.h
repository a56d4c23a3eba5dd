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
  std::vector<bool> modunread;  // listed by file name, header not yet read
  std::int16_t modcount = 6;

  // The six built-in modules' headings and descriptions, and no tests.
  void fillbuiltin();
  // Adds a test as the next module, 7 and up, and gives its number. A test
  // whose header could not be read is added unread, by its file name.
  int addtest(const std::string& file, const std::string& heading, const std::string& intro,
              bool unread = false);
  // A test added unread takes the title and description of its header once
  // it has been read. False, changing nothing, for any other module.
  bool takeheader(int n, const std::string& title, const std::string& description);
  // Counters for modules 0 to modcount, all 0.
  void clearcounts();
  // The first module whose heading is the text (exact, capitals count);
  // 0 when none is.
  int findmodule(const std::string& heading) const;
};

}  // namespace trainee
