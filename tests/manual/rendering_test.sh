#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two faults of a manual page that groff's warnings do not catch:
# - A font-alternating macro (.BR, .RB, .IR, .RI, .BI, .IB) sets its
#   arguments with no space between them, so a line such as
#   `.BR "a list" ), the program` renders as "a list),theprogram". Every
#   pair of neighbouring arguments, one of them roman (prose), where a word
#   or a closing mark meets a word is reported, with what it renders as.
# - Hyphenation breaking a program message (“...”) or an option (--name)
#   across two lines, where a reader can no longer search for it or copy
#   it: the page is set at several widths, and a break that puts in a hyphen
#   the page does not have is reported when it falls in such a text.
#   rendering_test.sh MANUAL_PAGE
set -euo pipefail
page=$1
status=0

# Arguments as roff splits them: blanks separate, double quotes group ("" is
# a quote inside). Escapes that print nothing are dropped, the rest stand
# for one character of their kind at the ends.
junctions=$(perl -CSD -Mutf8 -ne '
  next unless /^\.(BR|RB|IR|RI|BI|IB)\s+(.*)$/;
  my ($fonts, $rest) = ($1, $2); my @args;
  while ($rest =~ /\G\s*("((?:[^"]|"")*)"?|(\S+))/gc) {
    my $arg = defined $2 ? $2 : $3; $arg =~ s/""/"/g; push @args, $arg;
  }
  for my $i (0 .. $#args - 1) {
    my ($left, $right) = ($args[$i], $args[$i + 1]);
    for ($left, $right) { s/\\[&%]|\\f.//g; s/\\\(rq/”/g; s/\\\(lq/“/g; s/\\\[[^\]]*\]/x/g; s/\\\(..|\\-|\\e/x/g; }
    next if $left =~ /\\~$/ || $right =~ /^\\~/;
    # Bold beside italic is a form to type (\fBx\fP\fIHH\fP); prose is roman.
    next unless substr($fonts, $i % 2, 1) eq "R" || substr($fonts, ($i + 1) % 2, 1) eq "R";
    if ($left =~ /[[:alnum:],;!?)”]$/ && $right =~ /^[[:alnum:]]/) {
      print "line $.: \"$args[$i]\" runs into \"$args[$i + 1]\" (" . substr($left, -12) . substr($right, 0, 12) . ")\n";
    }
  }
' "$page")
if [ -n "$junctions" ]; then
  echo "rendering_test: macro arguments that run into the next word:" >&2
  printf '%s\n' "$junctions" >&2
  status=1
fi

# Hyphenation breaks that put in a hyphen of their own: "access-" + "ing"
# where the page has "accessing", not "access-ing". Only the page's plain
# "-" sets U+2010, the hyphen such a break adds; "\-" of an option sets a
# minus, U+2212, which also marks the option's words.
source_words=$(sed 's/\\%//g' "$page")
checked=0
for width in 60 66 72 78 90 100; do
  rendered=$(groff -man -Tutf8 -P-c -P-u -P-b -rLL="${width}"n "$page" 2>/dev/null)
  checked=$((checked + $(wc -l <<<"$rendered")))
  breaks=$(perl -CSDA -Mutf8 -e '
    sub count { my ($text, $mark) = @_; my $n = () = $text =~ /$mark/g; return $n }
    my @lines = split /\n/, $ARGV[0]; my $source = $ARGV[1]; my $quoted = 0;
    for my $n (0 .. $#lines - 1) {
      my $line = $lines[$n];
      $quoted += count($line, "“") - count($line, "”");
      my ($head) = $line =~ /(\S*)\x{2010}$/ or next;
      my ($tail) = $lines[$n + 1] =~ /^\s*(\S+)/;
      next unless defined $tail;
      my ($a) = $head =~ /([[:alnum:]]*)$/; my ($b) = $tail =~ /^([[:alnum:]]*)/;
      next if $a ne "" && $b ne "" && index($source, "$a-$b") >= 0;   # a hyphen of the page
      my $option = "$head$tail" =~ /\x{2212}/;
      print "\"$head\x{2010}\" / \"$tail\"" . ($quoted > 0 ? " in a message" : "") . ($option ? " in an option" : "") . "\n"
        if $quoted > 0 || $option;
    }' "$rendered" "$source_words")
  if [ -n "$breaks" ]; then
    echo "rendering_test: at $width columns, hyphenation breaks:" >&2
    sed 's/^/  /' <<<"$breaks" >&2
    status=1
  fi
done
[ "$checked" -gt 100 ] || { echo "rendering_test: the page did not render" >&2; exit 1; }
[ $status -eq 0 ] && echo "rendering_test: no run-in arguments, no message or option broken by hyphenation"
exit $status
