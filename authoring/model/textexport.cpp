/*
 * Builds the printable text of a test in memory and writes it in one piece. saveastextfile reads
 * the whole test file and decodes its question records, putting the shown question's unsaved
 * record in place of its own. It passes them to buildtextexport, which lays out the header
 * sections, questions, answer key and solutions as the options choose. numberingline supplies each
 * question's number line.
 */
#include "authoring/model/textexport.h"

#include <algorithm>

#include "core/files.h"
#include "core/text.h"

namespace authoring {

std::string numberingline(int style, long q) {
  const std::string n = core::numtext(static_cast<long long>(q));
  switch (style) {
    case 1: return "Question " + n + ".";
    case 2: return "Number " + n + ".";
    case 3: return "(" + n + ").";
    case 4: return "No " + n + ".";
    case 5: return n + ".";
    // Styles outside 1..5 give empty text; buildtextexport then writes no number line at all, not
    // a blank one.
    default: return "";
  }
}

std::string buildtextexport(const std::string& title, const std::string& description,
                            const std::string& instructions, const std::vector<core::testrecord>& questions,
                            const TextOptions& options) {
  const std::string br(core::crlf);
  std::string out;
  // Only a size guess per question plus the header; the output can grow past it.
  out.reserve(questions.size() * 4200 + 2000);
  // Every write of a text ends with a line break of its own.
  const auto write = [&](const std::string& text) { out += text + br; };
  const bool numbered = options.numbering >= 1 && options.numbering <= 5;

  // Each header section ends in three breaks, two here and one from write, which leaves two blank
  // lines after it.
  if (options.include[0]) write(core::trim(title) + br + br);
  if (options.include[1]) write(core::trim(description) + br + br);
  if (options.include[2]) write(core::trim(instructions) + br + br);
  long q = 0;
  for (const core::testrecord& r : questions) {
    ++q;
    if (numbered) write(numberingline(options.numbering, q));
    write(core::fixwidth(r.question, core::TEST_QUESTION_WIDTH) + br + br);
  }
  // With write's own break, this leaves a blank line before the answer key.
  write(br);
  if (options.include[3]) {
    write("Answers:" + br);
    q = 0;
    for (const core::testrecord& r : questions)
      write(core::numtext(static_cast<long long>(++q)) + ". " + core::fixwidth(r.answer, core::TEST_ANSWER_WIDTH) + br);
    write(br);
  }
  if (options.include[4]) {
    write("Solutions:" + br);
    q = 0;
    for (const core::testrecord& r : questions) {
      ++q;
      if (numbered) write(numberingline(options.numbering, q));
      write(core::fixwidth(r.help, core::TEST_HELP_WIDTH) + br + br);
    }
    write(br);
  }
  return out;
}

void saveastextfile(const std::string& file, const std::string& source, long numquest, const std::string& title,
                    const std::string& description, const std::string& instructions,
                    const TextOptions& options, const ShownQuestion& shown) {
  const std::string bytes = core::readwholefile(source);
  const std::size_t len = core::TEST_RECORD_LENGTH;
  std::vector<core::testrecord> questions;
  // max keeps a negative numquest from becoming a huge size_t in reserve.
  questions.reserve(static_cast<std::size_t>(std::max(numquest, 0L)));
  const std::string blank = core::testrecord::blank().encode();
  // Record 1 is the header, so question q is record q + 1: with numquest 3 the loop reads records
  // 2 to 4. With shown.q 0, q + 1 is 1 and no record matches, because r starts at 2.
  for (long r = 2; r <= numquest + 1; ++r)
    questions.push_back(r == shown.q + 1 ? shown.record
                                         : core::testrecord::decode(std::string(core::recordat(bytes, r, len, blank))));
  core::writewholefile(file, buildtextexport(title, description, instructions, questions, options));
}

}  // namespace authoring
