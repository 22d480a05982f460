// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "lists/list_reader.h"
#include "lists/vocab_list.h"

namespace lexibox {

// The list that `contents` (at most MAX_WORDS pairs) describes, as the
// program's save takes it; the texts move over.
std::unique_ptr<VocabList> asVocabList(ListContents contents);

}  // namespace lexibox
