#!/bin/sh
# Writes the word-file fixture folder used by LangSyntaxTest into "$1" (created when missing).
# Latin-1 bytes come from iconv, CR LF line ends from unix2dos, CR-only ends from tr.
set -e
dir="$1"
mkdir -p "$dir"
cd "$dir"

# First in byte order ("0" < "A" < "a"): defines no language, so it is reported.
printf '; no language here\n/Escape Char = \\\n' > 0none.qmw

# A UTF-8 byte-order mark hides the first language line.
printf '\357\273\277/L1"Hidden"\n/L2"AfterMark"\n' > Bom.qmw

# Several languages, keys on the language line, default names, flags and key forms.
printf '%s\n' \
  '/Line Comment = #  ignored: before the first language' \
  'keyword before any language' \
  '/L1"Alpha" C_LANG Line Comment = // File Extensions = C H Cpp' \
  '/Block Comment On = /* Block Comment Off = */ Escape Char = \' \
  '/String Chars = "'"'"'' \
  '/Line Comment Preceding Chars = [~a-z]' \
  '/Line Comment Valid Columns = [1-5 7 10-12]' \
  '/Delimiters = ~!@%^&*()-+=|\/{}[]:;"'"'"'<>,.?' \
  '/Marker Characters = "<>( []{}"' \
  '/Function String = "^([a-z]+^)("' \
  '/Open Brace Strings = "" "{" "begin"' \
  '/Close Brace Strings = "}" "end"' \
  '/C1"Keywords" Colors = 16711680 Colors Back = 65280 Colors Auto Back = 0 Font Style = 1' \
  'auto break case' \
  '"quoted' \
  '/C2' \
  '** pre post' \
  'int' \
  '/ColorComment Colors = 255 Font Style = 2' \
  'toFixedGroup' \
  '/C21 File Names = Makefile GNUmakefile' \
  '/Exclude Keywords = 1 6 99 x' \
  '/TGBegin "Functions"' \
  '/TGFindStr = "^(fn^)"' \
  '/TGFindBStart = "{"' \
  '/TGFindBEnd = "}"' \
  '/TGBegin "Inner"' \
  '/TGBegin "Deepest"' \
  '/TGExcludes = "main  init"' \
  '/TGEnd' \
  '/TGEnd' \
  '/TGEnd' \
  '/L12 Nocase PERL_LANG NestBlockComments EnableSpellasYouType' \
  '/String Chars =  ' \
  '/Block Comment Off = -->' \
  '/Line Comment Num = 3; x' \
  '/C1' \
  'Select SELECT' \
  '/TGBegin "LeftOpen"' \
  '/L3"Html" HTML_LANG' \
  '/C1' \
  '<table' \
  '</tr' \
  'href=' \
  '/L4"Html2" HTML_LANG Noquote' \
  '/L5"Html3" HTML_LANG' \
  '/L6"Html4" HTML_LANG' \
  '/L7"Html5" HTML_LANG' \
  '/L8"Html6" HTML_LANG XML_LANG' \
  '/L9"A name that is far longer than twenty-five" PERL_LANG' \
  '/L10"Tex" LATEX_LANG EnableMLS' \
  '/C1' \
  '\begin \end' \
  > a_keys.qmw

# A later file: the group left open by a_keys.qmw must not reach this language.
printf '%s\n' '/L1"Beta" PERL_LANG DisableMLS' '/TGBegin "Top"' '/TGFindStr = "sub"' '/TGEnd' '/TGEnd' \
  '/TGFindBStart = "{"' > b_groups.qmw
unix2dos -q b_groups.qmw

# Latin-1 name and CR-only line ends; a line of 4,097 bytes is cut after 4,096.
printf '/L1"Fran\303\247ais" C_LANG\n/Line Comment = !\n' | iconv -f UTF-8 -t ISO-8859-1 > c_latin.tmp
{
  cat c_latin.tmp
  printf '/C1\n'
  head -c 4096 /dev/zero | tr '\0' 'k'
  printf 'x\n'
} | tr '\n' '\r' > c_latin.qmw
rm -f c_latin.tmp

# A NUL byte ends the text.
printf '/L1"BeforeNul"\n/Line Comment = ;\0\n/L2"AfterNul"\n' > d_nul.qmw

# 600,000 bytes: lines starting below byte 523,904 are read, the line at 523,904 and every
# byte after 528,000 are not.
pad() {  # $1 lines of 100 bytes
  i=0
  while [ $i -lt "$1" ]; do
    printf '%099d\n' 0
    i=$((i + 1))
  done
}
{
  printf '%-99s\n' '/L1"Big"'   # 0
  pad 5199                        # 100 .. 520,000
  printf '%-99s\n' '/L2"Early"' # 520,000
  pad 37                          # 520,100 .. 523,800
  printf '%-103s\n' '/L3"Edge"' # 523,800: 104 bytes
  printf '%-99s\n' '/L4"Late"'  # 523,904: not read
  pad 260                         # 524,004 .. 550,004
  printf '%-99s\n' '/L5"Beyond"'
  pad 499                         # up to 600,004
} | head -c 600000 > e_big.qmw

# More than 27 comment characters: the first 27 in ascending order are kept.
printf '%s\n' '/L1"Many" Block Comment On = ABCDEFGHIJKLMNOPQRS' '/Block Comment Off = TUVWXYZabcdefghijkl' \
  '/Escape Char = !' > f_many.qmw

# A folder with the extension, a hidden file and another extension are not word files.
mkdir -p folder.qmw
printf '/L1"Hidden"\n' > .hidden.qmw
printf '/L1"Other"\n' > other.txt
