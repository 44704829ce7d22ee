#pragma once

#include "assistant/email_text.h"

namespace norva::assistant {

// Labels, category, priority, language, summary and whether the user is expected to answer, by
// explainable rules over the headers and the text (see the reasons in the result). Same input,
// same output.
Classification classifyEmail(const EmailText& email);

}  // namespace norva::assistant
