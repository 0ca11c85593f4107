// The answer for a question nobody can see.
#include "base/core/Ask.h"

namespace nw
{

AskAnswer CarefulAnswer(const Question& question) noexcept
{
    if (question.defaultAnswer) return *question.defaultAnswer;
    switch (question.buttons) {
    case AskButtons::YesNoCancel:
    case AskButtons::OkCancel:
        return AskAnswer::Cancel;
    case AskButtons::YesNo:
        return AskAnswer::No;
    case AskButtons::Ok:
        break;
    }
    return AskAnswer::Ok;
}

} // namespace nw
