/*
 * Holds the exercise window's decisions as plain functions over strings and numbers. markanswer
 * turns the answer box text into a Marking, wrongmessage builds the feedback from it, statustext
 * writes the side panel from a StatusCounts, and burettequestion makes a drip-rate question from
 * one random draw. No function keeps state; the ModuleKind picks the branch each takes.
 */
#include "trainee/model/exercise.h"

#include <cmath>

#include "core/random.h"
#include "core/text.h"

namespace trainee {

Marking markanswer(std::string_view typed, const std::string& stored, ModuleKind kind) {
  Marking m;
  m.answer = stored;
  std::string box(typed);
  if (keepsdripping(kind)) {
    // The comparison is strict: with a stored 40, a typed 44 gives 4 < 5 and is near enough for
    // counting drops, but 45 is not. Setting the flow rate accepts a difference below 3.
    const double tolerance = kind == ModuleKind::CountingDrops ? 5 : 3;
    if (std::fabs(core::val(box) - core::val(stored)) < tolerance) {
      m.nearenough = true;
      // Replacing the box with the stored answer makes the comparison below equal, so the verdict
      // becomes Right.
      box = stored;
    }
  }
  m.ans = core::trim(box);
  // Checked after trimming, so blanks around the placeholder still count as no answer.
  if (m.ans == "Answer") m.ans.clear();
  if (!istest(kind)) {
    // Only the typed side is reduced to short form: "2.50" becomes 2.5 and then "2.5", so the
    // stored answer must already be in short form.
    if (!m.ans.empty()) m.ans = core::numtext(core::val(m.ans));
  } else {
    m.ans = core::upper(m.ans);
    m.answer = core::upper(m.answer);
  }
  // An empty answer is a Pass before any comparison is made.
  m.verdict = m.ans.empty() ? Verdict::Pass : m.ans == m.answer ? Verdict::Right : Verdict::Wrong;
  return m;
}

std::string wrongmessage(const Marking& m, bool hasworkedsolution) {
  const std::string crlf(core::crlf);
  std::string message = "You answered " + m.ans + "." + crlf + "The correct answer was " + m.answer + ".";
  if (hasworkedsolution) message += crlf + "Would you like to see how this was worked out?";
  return message;
}

std::string statustext(const StatusCounts& c) {
  using core::CR;
  using core::numtext;
  std::string text;
  // This first-question note survives only while every count is zero; at question 1 with one
  // incorrect answer, the block below replaces it.
  if (c.questno == 1 && c.ncorrect < 1) {
    text = c.test ? "This is the first of " + numtext(c.testcount) + " questions."
                  : std::string("This is your first question this session");
  }
  if (c.questno > 1 || c.nincorrect > 0 || c.npassed > 0 || c.ncorrect > 0) {
    text = "Question : " + numtext(c.questno);
    // For example, "Question : 3 / 10" in a ten-question test.
    if (c.testcount > 0) text += " / " + numtext(c.testcount);
    text += CR;
    text += CR;
    if (c.showcounts)
      text += "Correct: " + numtext(c.ncorrect) + CR + "Incorrect: " + numtext(c.nincorrect) + CR;
    if (c.showpassed) text += "Passed on: " + numtext(c.npassed);
  }
  return text;
}

BuretteQuestion burettequestion(ModuleKind kind, float r) {
  const std::string crlf(core::crlf);
  BuretteQuestion b;
  // Int(r*25) runs from 0 to 24 for 0 <= r < 1, which gives the even rates 20 to 68; r = 0.5 gives
  // Int(12.5) = 12 and a rate of 44.
  b.answer = static_cast<double>(2 * core::Int(r * 25.0f) + 20);
  const std::string rate = core::numtext(b.answer);
  if (kind == ModuleKind::CountingDrops) {
    b.question = "Observe the giving set on the right" + crlf + "and count the number of drops" + crlf +
                 "given over one minute" + crlf + "i.e. calulate the current rate of flow.";
    b.helptext = crlf + "The giving set on the right is delivering " + crlf + rate + " (" + core::PLUSMINUS +
                 "5) drops / minute." + crlf + crlf +
                 "To work out the number of drops per minute through observation, simply count the number "
                 "of drops over a one minute period. If the IV is running sufficiently fast enough, counting "
                 "for 30 seconds and multiplying the result by two should provide an accurate indication of "
                 "the number of drops being delivered over one minute." +
                 crlf + crlf + "The counter to the right will count the number of drops delivered over one minute.";
  } else {
    // Every kind other than CountingDrops gets the flow-rate text.
    b.question = "Set the IV to " + rate + " drops per minute." + crlf + crlf +
                 "Use the scroll bars to set the flow and click the accept button when completed.";
    b.helptext = crlf + "Learning how to set an IV takes practice." + crlf +
                 "Over time it becomes easier to estimate the flow rate at a glance. It is a good idea to set "
                 "the IV roughly where you think it should be then time it to see how accurate you are. Adjust "
                 "in small increments upwards or downwards until the timing is correct.";
  }
  return b;
}

}  // namespace trainee
