// SPDX-License-Identifier: MIT
#include "convert/field_count_problem.h"

#include <array>
#include <vector>

#include "convert/import_diagnostics.h"

namespace lexibox {
namespace {

// Separators of several characters that a learner writes by hand between a
// word and its definition; never guessed, only offered where they fit.
constexpr std::array<std::string_view, 5> WRITTEN_SEPARATORS{" - ", " \xE2\x80\x93 ", " = ", " : ",
                                                             ": "};

// The record's line as it stood, when it can be told from its fields: none
// of them quoted.
std::optional<std::string> lineOf(const Record& record, std::string_view separator) {
  std::string line;
  for (std::size_t i = 0; i < record.count; ++i) {
    if (record.fields[i].quoted) return std::nullopt;
    if (i > 0) line += separator;
    line += record.fields[i].text;
  }
  return line;
}

// The records `text` splits into under `query`, and whether each holds the
// fields a pair needs.
SampleSplit splitWhole(std::string_view text, const LayoutQuery& query) {
  return splitSample(text, true, query, SIZE_MAX);
}

bool everyRecordIsAPair(const SampleSplit& split, std::size_t needed) {
  return !split.fields.empty() && commonFieldCount(split) == needed;
}

// `query` with another separator.
LayoutQuery withSeparator(LayoutQuery query, std::string_view separator) {
  query.separator = separator;
  return query;
}

std::string pairLineNeeds(const FieldCountContext& context) {
  const std::size_t needed = context.query.needed;
  if (context.columns == PairColumns{})
    return "a pair line holds two fields, the word and the definition";
  return "a pair line needs " + std::to_string(needed) + " fields, the word in column " +
         std::to_string(context.columns.word) + " and the definition in column " +
         std::to_string(context.columns.definition);
}

// A separator of several characters that, applied to this line and to the
// sample, parts each into a word and a definition.
std::optional<std::string_view> writtenSeparatorOf(std::string_view line,
                                                   const FieldCountContext& context) {
  for (const std::string_view separator : WRITTEN_SEPARATORS) {
    const LayoutQuery query = withSeparator(context.query, separator);
    if (!everyRecordIsAPair(splitWhole(line, query), context.query.needed)) continue;
    const SampleSplit sample = splitSample(context.sample.text, context.sample.complete, query,
                                           context.sample.mostRecords);
    if (everyRecordIsAPair(sample, context.query.needed)) return separator;
  }
  return std::nullopt;
}

FieldCountProblem tooFewFields(const Record& record, const FieldCountContext& context) {
  const SplitField& first = record.fields.front();
  const std::string separator = shownSeparator(context.query.separator);
  std::string what;
  if (record.count == 1 && context.foreign && !first.quoted && first.text.starts_with('#')) {
    what =
        "this line begins with '#' among the pairs, where it is read as a pair, and holds no "
        "definition: headers and the comment stand only before the first pair; remove it or "
        "move it there";
  } else if (record.count == 1 && context.columns == PairColumns{}) {
    what = "no definition: the word stands alone on its line, with no " + separator + " after it";
  } else {
    what = pairLineNeeds(context) + "; this one holds " + std::to_string(record.count);
  }
  const std::optional<std::string> line = lineOf(record, context.query.separator);
  if (context.likelySeparator && line &&
      everyRecordIsAPair(splitWhole(*line, withSeparator(context.query, *context.likelySeparator)),
                         context.query.needed)) {
    what += "; the separator seems to be " + separatorArgument(*context.likelySeparator) +
            ": add --separator " + separatorArgument(*context.likelySeparator);
  } else if (context.separatorGuessed && line) {
    if (const auto written = writtenSeparatorOf(*line, context)) {
      what += "; if " + shownSeparator(*written) +
              " parts the word from the definition, add --separator " + separatorArgument(*written);
    }
  }
  return {{record.line, 0}, what};
}

// A separator that, standing between cards on this one line, leaves each
// card the fields a pair needs.
std::optional<std::string_view> recordSeparatorOf(std::string_view line,
                                                  const FieldCountContext& context) {
  if (!context.query.recordSeparator.empty()) return std::nullopt;
  for (const std::string_view candidate : candidateSeparators()) {
    if (candidate == context.query.separator) continue;
    LayoutQuery query = context.query;
    query.recordSeparator = candidate;
    const SampleSplit cards = splitWhole(line, query);
    if (cards.fields.size() > 1 && everyRecordIsAPair(cards, context.query.needed)) {
      return candidate;
    }
  }
  return std::nullopt;
}

FieldCountProblem tooManyFields(const Record& record, const FieldCountContext& context) {
  const std::size_t needed = context.query.needed;
  const std::string separator = shownSeparator(context.query.separator);
  const std::optional<std::string> line = lineOf(record, context.query.separator);
  if (line) {
    if (const auto cards = recordSeparatorOf(*line, context)) {
      return {{record.line, 0},
              pairLineNeeds(context) + "; this one holds " + std::to_string(record.count) +
                  "; if it holds several cards parted by " + shownSeparator(*cards) +
                  ", add --record-separator " + separatorArgument(*cards)};
    }
  }
  // Every record holds as many: columns of their own, which --columns picks from.
  if (context.layoutFields == record.count) {
    return {{record.line, 0},
            pairLineNeeds(context) + "; this one holds " + std::to_string(record.count) +
                "; to take the word and the definition from two of them and ignore the rest, "
                "add --columns " +
                std::to_string(context.columns.word) + "," +
                std::to_string(context.columns.definition)};
  }
  // The rows before are the measure only where this one holds more than
  // they do: the first rows are read as a whole, and a record the splitter
  // cut short after a stray closing quote may leave one with fewer.
  const bool asTheRowsBefore = context.layoutFields > needed && context.layoutFields < record.count;
  const std::size_t expected = asTheRowsBefore ? context.layoutFields : needed;
  const LineColumn extra = record.fields[expected].placeOf(0);
  std::string what =
      "field " + std::to_string(expected + 1) + " begins here, after " + separator + "; ";
  what += asTheRowsBefore ? "the rows before hold " + counted(expected, "field")
                          : pairLineNeeds(context);
  what += "; if " + separator + " belongs to a text, put that text between double quotes";
  return {extra, what};
}

}  // namespace

FieldCountProblem fieldCountProblem(const Record& record, const FieldCountContext& context) {
  return record.count < context.query.needed ? tooFewFields(record, context)
                                             : tooManyFields(record, context);
}

std::string untoldSeparatorMessage(const TextSample& sample, const SeparatorGuess& guess,
                                   const LayoutQuery& query) {
  std::string what = "the separator cannot be told: ";
  what += guess.records == 1
              ? "the first row splits"
              : "each of the first " + std::to_string(guess.records) + " rows splits";
  what += " alike at ";
  std::vector<std::string> ways;
  for (const std::string& separator : guess.fitting) {
    const std::size_t fields = commonFieldCount(splitSample(
        sample.text, sample.complete, withSeparator(query, separator), sample.mostRecords));
    ways.push_back(shownSeparator(separator) + ", into " + counted(fields, "field") +
                   " (--separator " + separatorArgument(separator) + ")");
  }
  for (std::size_t i = 0; i < ways.size(); ++i) {
    what += (i == 0 ? "" : i + 1 == ways.size() ? " and at " : ", at ") + ways[i];
  }
  what += "; name the one that parts the word from the definition";
  if (!query.recordSeparator.empty()) return what;
  for (const std::string& fields : guess.fitting) {
    for (const std::string& cards : guess.fitting) {
      if (fields == cards) continue;
      LayoutQuery both = withSeparator(query, fields);
      both.recordSeparator = cards;
      const SampleSplit split = splitSample(sample.text, sample.complete, both, sample.mostRecords);
      if (split.fields.size() > guess.records && everyRecordIsAPair(split, query.needed)) {
        what += "; for cards on one line parted by " + shownSeparator(cards) + ", --separator " +
                separatorArgument(fields) + " --record-separator " + separatorArgument(cards);
      }
    }
  }
  return what;
}

}  // namespace lexibox
