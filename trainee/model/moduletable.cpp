/*
 * Keeps the menu's module list as parallel vectors indexed by module number, with index 0 left
 * blank so that module n sits at slot n. fillbuiltin sets the six built-in entries, and addtest
 * appends each test after them. clearcounts sizes the per-module answer counts to the list as it
 * stands, so those counts cover only modules added before it runs.
 */
#include "trainee/model/moduletable.h"

namespace trainee {

void ModuleTable::fillbuiltin() {
  modheading = {"",
                "IV - Counting Drops",
                "IV - Setting The Flow Rate",
                "Calculating IV Drop Rates",
                "Calculating Tablet Dosages",
                "Metric Conversions",
                "Calculating Fluid Dosages"};
  modintro = {"",
              "Practise counting the number of drops per minute delivered by a preset IV giving set.",
              "Practise setting an IV to run at a given number of drops per minute.",
              "Practise working out the flow rate or drop rate of an IV.",
              "Practise calculating the number of tablets or capsules to administer when given the dose.",
              "Practise convertion between different metric units of volume and mass.",
              "Practise calculating the volume of medication in solution to administer when given the dose. "
              "Includes questions relating to oral solutions, IV, IM and SC injections."};
  // The built-in modules have no file; addtest grows this vector with the others.
  modfile.clear();
  modcount = 6;
}

int ModuleTable::addtest(const std::string& file, const std::string& heading, const std::string& intro) {
  // With modcount 6, the first test gets number 7 and each vector grows to 8 entries, so index 7
  // exists.
  const auto n = static_cast<std::size_t>(modcount) + 1;
  modheading.resize(n + 1);
  modintro.resize(n + 1);
  modfile.resize(n + 1);
  modheading[n] = heading;
  modintro[n] = intro;
  modfile[n] = file;
  modcount = static_cast<std::int16_t>(n);
  return modcount;
}

void ModuleTable::clearcounts() {
  // A negative modcount is treated as 0, which leaves one slot.
  const auto n = static_cast<std::size_t>(modcount > 0 ? modcount : 0) + 1;
  modcorrect.assign(n, 0);
  modincorrect.assign(n, 0);
  modpassed.assign(n, 0);
}

int ModuleTable::findmodule(const std::string& heading) const {
  // The loop stops at modcount or the vector's end, whichever comes first, and returns the first
  // match; 0 means no match, because slot 0 is never a module.
  for (int n = 1; n <= modcount && n < static_cast<int>(modheading.size()); ++n)
    if (modheading[static_cast<std::size_t>(n)] == heading) return n;
  return 0;
}

}  // namespace trainee
