#!/usr/bin/env python3
"""Classifies every character of Python source files the way Python's own tokenizer does.

For each top-level .py file of the standard library (or the files named on the command line)
that decodes as UTF-8, holds no tab, no carriage return and no line of 4,096 characters or
more, and that the tokenizer reads without an error, prints two lines: the file's path, then
one class character per character of the file: 'c' inside a comment, 's' inside a string
from its opening quote on, '-' for a line feed and '.' elsewhere. With --string-lines first,
the second line lists instead the 0-based numbers of the lines that start inside a string;
with --brackets, the pairs of bracket operators as the tokenizer nests them, as "open:close"
character offsets (files whose f-strings the tokenizer splits into pieces are left out).
"""
import glob
import io
import os
import sys
import sysconfig
import tokenize


def classify(text):
    lines = text.split("\n")
    starts = [0]
    for line in lines:
        starts.append(starts[-1] + len(line) + 1)
    classes = ["-" if ch == "\n" else "." for ch in text]

    def offset(row, col):
        return starts[row - 1] + col

    for tok in tokenize.generate_tokens(io.StringIO(text).readline):
        if tok.type == tokenize.ERRORTOKEN:
            raise SyntaxError("error token")
        if tok.type not in (tokenize.COMMENT, tokenize.STRING):
            continue
        begin = offset(*tok.start)
        end = offset(*tok.end)
        mark = "c"
        if tok.type == tokenize.STRING:
            mark = "s"
            quote = min(i for i in (tok.string.find("'"), tok.string.find('"')) if i >= 0)
            begin += quote
        for i in range(begin, end):
            if classes[i] != "-":
                classes[i] = mark
    return "".join(classes)


def string_lines(text):
    """0-based numbers of the lines that start inside a string token."""
    rows = []
    for tok in tokenize.generate_tokens(io.StringIO(text).readline):
        if tok.type == tokenize.ERRORTOKEN:
            raise SyntaxError("error token")
        if tok.type == tokenize.STRING:
            rows.extend(range(tok.start[0], tok.end[0]))
    return " ".join(str(r) for r in rows)


OPENERS = {"(": ")", "[": "]", "{": "}"}


def brackets(text):
    """The bracket pairs as "open:close" offsets, from the tokenizer's operators."""
    lines = text.split("\n")
    starts = [0]
    for line in lines:
        starts.append(starts[-1] + len(line) + 1)
    stack = []
    out = []
    for tok in tokenize.generate_tokens(io.StringIO(text).readline):
        if tok.type == tokenize.ERRORTOKEN or tokenize.tok_name[tok.type].startswith("FSTRING"):
            raise SyntaxError("not a plain token stream")
        if tok.type != tokenize.OP or tok.string not in "()[]{}":
            continue
        at = starts[tok.start[0] - 1] + tok.start[1]
        if tok.string in OPENERS:
            stack.append((tok.string, at))
        elif stack and OPENERS[stack[-1][0]] == tok.string:
            out.append("%d:%d" % (stack.pop()[1], at))
        else:
            raise SyntaxError("unbalanced")
    if stack:
        raise SyntaxError("unbalanced")
    return " ".join(out)


def main(paths):
    describe = classify
    modes = {"--string-lines": string_lines, "--brackets": brackets}
    if paths and paths[0] in modes:
        describe = modes[paths[0]]
        paths = paths[1:]
    if not paths:
        paths = sorted(glob.glob(os.path.join(sysconfig.get_paths()["stdlib"], "*.py")))
    for path in paths:
        try:
            with open(path, "rb") as f:
                text = f.read().decode("utf-8")
        except (OSError, UnicodeDecodeError):
            continue
        if "\t" in text or "\r" in text or any(len(line) >= 4096 for line in text.split("\n")):
            continue
        try:
            classes = describe(text)
        except Exception:  # the tokenizer cannot read it
            continue
        sys.stdout.write(path + "\n" + classes + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
