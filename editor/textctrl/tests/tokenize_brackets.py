#!/usr/bin/env python3
"""Pairs every bracket of Python source files the way Python's own tokenizer nests them.

For each top-level .py file of the standard library (or the files named on the command line)
that decodes as UTF-8, holds no tab, no carriage return and no line of 4,096 characters or
more, and that the tokenizer reads without an error, prints two lines: the file's path, then
the pairs of bracket operators as "open:close" character offsets separated by spaces. Files
whose tokens split f-strings into pieces (newer tokenizers) are left out.
"""
import glob
import io
import os
import sys
import sysconfig
import tokenize

OPENERS = {"(": ")", "[": "]", "{": "}"}


def pairs(text):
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
        else:
            if not stack or OPENERS[stack[-1][0]] != tok.string:
                raise SyntaxError("unbalanced")
            out.append("%d:%d" % (stack.pop()[1], at))
    if stack:
        raise SyntaxError("unbalanced")
    return " ".join(out)


def main(paths):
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
            described = pairs(text)
        except Exception:  # the tokenizer cannot read it
            continue
        sys.stdout.write(path + "\n" + described + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
