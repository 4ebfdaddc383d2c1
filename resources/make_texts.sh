#!/usr/bin/env bash
# Rebuilds the text resources (the licence agreement, the about text, the meter catalogue) from their UTF-8 sources in utf8/:
# code page 1251, CR LF between lines (none after the last one) and a terminating zero byte.
# Run it after editing a source and commit both files.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for name in LicenceText AboutText MeterCatalogue; do
  source="$here/utf8/$name.txt"
  if grep -q $'\r' "$source"; then
    echo "$source: write it with LF line breaks; CR LF is added here" >&2
    exit 1
  fi
  # awk joins the lines with CR LF; iconv fails on any character outside code page 1251.
  awk 'BEGIN { ORS = "" } NR > 1 { print "\r\n" } { print }' "$source" |
    iconv -f UTF-8 -t CP1251 >"$here/$name.txt.new"
  printf '\0' >>"$here/$name.txt.new"
  mv "$here/$name.txt.new" "$here/$name.txt"
done
