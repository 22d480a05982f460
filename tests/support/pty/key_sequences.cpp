#include "support/pty/key_sequences.h"

#include <array>
#include <utility>

namespace lexibox::e2e {
namespace {

constexpr std::array<std::pair<KeyName, std::string_view>, 32> SEQUENCES{{
    {KeyName::Enter, "\r"},           {KeyName::Escape, "\x1b"},
    {KeyName::Backspace, "\x7f"},     {KeyName::Tab, "\t"},
    {KeyName::ShiftTab, "\x1b[Z"},    {KeyName::CtrlC, "\x03"},
    {KeyName::Up, "\x1b[A"},          {KeyName::Down, "\x1b[B"},
    {KeyName::Left, "\x1b[D"},        {KeyName::Right, "\x1b[C"},
    {KeyName::Home, "\x1b[H"},        {KeyName::End, "\x1b[F"},
    {KeyName::Insert, "\x1b[2~"},     {KeyName::Delete, "\x1b[3~"},
    {KeyName::PageUp, "\x1b[5~"},     {KeyName::PageDown, "\x1b[6~"},
    {KeyName::CtrlLeft, "\x1b[1;5D"}, {KeyName::CtrlRight, "\x1b[1;5C"},
    {KeyName::CtrlHome, "\x1b[1;5H"}, {KeyName::CtrlEnd, "\x1b[1;5F"},
    {KeyName::F1, "\x1bOP"},          {KeyName::F2, "\x1bOQ"},
    {KeyName::F3, "\x1bOR"},          {KeyName::F4, "\x1bOS"},
    {KeyName::F5, "\x1b[15~"},        {KeyName::F6, "\x1b[17~"},
    {KeyName::F7, "\x1b[18~"},        {KeyName::F8, "\x1b[19~"},
    {KeyName::F9, "\x1b[20~"},        {KeyName::F10, "\x1b[21~"},
    {KeyName::F11, "\x1b[23~"},       {KeyName::F12, "\x1b[24~"},
}};

}  // namespace

std::string_view keySequence(KeyName key) {
  for (const auto& [name, bytes] : SEQUENCES) {
    if (name == key) return bytes;
  }
  return {};
}

}  // namespace lexibox::e2e
