// SPDX-License-Identifier: MIT
#include "support/pty/key_sequences.h"

#include <array>
#include <string>
#include <utility>

#include "support/key_script.h"

namespace lexibox::e2e {
namespace {

// Each named key is a key of the key script, so that its bytes live in one table.
constexpr std::array<std::pair<KeyName, std::string_view>, 32> SCRIPT_NAMES{{
    {KeyName::Enter, "<Enter>"},     {KeyName::Escape, "<Esc>"},
    {KeyName::Backspace, "<BS>"},    {KeyName::Tab, "<Tab>"},
    {KeyName::ShiftTab, "<S-Tab>"},  {KeyName::CtrlC, "<C-c>"},
    {KeyName::Up, "<Up>"},           {KeyName::Down, "<Down>"},
    {KeyName::Left, "<Left>"},       {KeyName::Right, "<Right>"},
    {KeyName::Home, "<Home>"},       {KeyName::End, "<End>"},
    {KeyName::Insert, "<Ins>"},      {KeyName::Delete, "<Del>"},
    {KeyName::PageUp, "<PgUp>"},     {KeyName::PageDown, "<PgDn>"},
    {KeyName::CtrlLeft, "<C-Left>"}, {KeyName::CtrlRight, "<C-Right>"},
    {KeyName::CtrlHome, "<C-Home>"}, {KeyName::CtrlEnd, "<C-End>"},
    {KeyName::F1, "<F1>"},           {KeyName::F2, "<F2>"},
    {KeyName::F3, "<F3>"},           {KeyName::F4, "<F4>"},
    {KeyName::F5, "<F5>"},           {KeyName::F6, "<F6>"},
    {KeyName::F7, "<F7>"},           {KeyName::F8, "<F8>"},
    {KeyName::F9, "<F9>"},           {KeyName::F10, "<F10>"},
    {KeyName::F11, "<F11>"},         {KeyName::F12, "<F12>"},
}};

}  // namespace

std::string_view keySequence(KeyName key) {
  // Parsed once: the views handed out stay valid for the whole run.
  static const std::array<std::string, SCRIPT_NAMES.size()> bytes = [] {
    std::array<std::string, SCRIPT_NAMES.size()> result;
    for (std::size_t i = 0; i < SCRIPT_NAMES.size(); ++i) {
      result[i] = terminalBytes(SCRIPT_NAMES[i].second);
    }
    return result;
  }();
  for (std::size_t i = 0; i < SCRIPT_NAMES.size(); ++i) {
    if (SCRIPT_NAMES[i].first == key) return bytes[i];
  }
  return {};
}

}  // namespace lexibox::e2e
