#!/usr/bin/env python3
"""Checks that no two sources of one target define the same file-local name.

The sources of a target are compiled in batches, each batch one translation
unit, so two sources that each define a file-local name (a static function or
variable, a name in an anonymous namespace, a namespace-scope constant) clash
when they fall into one batch, and a file-local name in one source beside a
namespace-scope name of another may hide it and change a call silently. Which
sources share a batch moves whenever a source is added, so this check treats
every source of a target as if all were in one batch.

    check_unity_names.py <list>...

Each list names a target on its first line and one source per line after it.
Prints every clash as "<target>: <name> is defined in <file>:<line> and
<file>:<line>" and the count of clashes last; exits with 1 when there is one.
"""
import re
import sys

TOKEN = re.compile(
    r"""(?P<raw>R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")"""
    r"""|(?P<str>"(?:\\.|[^"\\\n])*")"""
    r"""|(?P<chr>'(?:\\.|[^'\\\n])*')"""
    r"""|(?P<comment>//[^\n]*|/\*.*?\*/)"""
    r"""|(?P<pre>^[ \t]*\#(?:\\\n|[^\n])*)"""
    r"""|(?P<word>[A-Za-z_]\w*)"""
    r"""|(?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)"""
    r"""|(?P<op>::|->|[^\s\w])""",
    re.S | re.M,
)

CLASS_KEYS = {"class", "struct", "union"}
# GoogleTest finds the printer of a test's own type by this name: each source
# overloads it for types of its own, which never clash.
SHARED_BY_DESIGN = {"PrintTo"}
# Words that may stand before a declared name without being its type's name.
NOT_A_NAME = {
    "const", "constexpr", "consteval", "constinit", "inline", "static", "volatile",
    "thread_local", "mutable", "noexcept", "override", "final", "unsigned", "signed",
}


def tokens(text):
    """The source's tokens with their lines, without comments, literals or
    preprocessor lines (a literal stays as one placeholder token)."""
    line = 1
    position = 0
    for match in TOKEN.finditer(text):
        line += text.count("\n", position, match.start())
        position = match.start()
        kind = match.lastgroup
        if kind in ("comment", "pre"):
            continue
        if kind in ("raw", "str", "chr", "num"):
            yield ("literal", "0", line)
        elif kind == "word":
            yield ("word", match.group(), line)
        elif kind == "op":
            yield ("op", match.group(), line)


def skip_balanced(toks, i, opening, closing):
    """The index after the token that closes the one at i."""
    depth = 0
    while i < len(toks):
        value = toks[i][1]
        if value == opening:
            depth += 1
        elif value == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_template_header(toks, i):
    """The index after "template <...>" starting at i."""
    i += 1
    if i < len(toks) and toks[i][1] == "<":
        depth = 0
        while i < len(toks):
            value = toks[i][1]
            if value in ("(", "["):
                i = skip_balanced(toks, i, value, ")" if value == "(" else "]")
                continue
            if value == "<":
                depth += 1
            elif value == ">":
                depth -= 1
            elif value == ">>":
                depth -= 2
            i += 1
            if depth <= 0:
                break
    return i


def declared_name(decl):
    """The name a namespace-scope declaration (its tokens up to its body or
    initializer) declares, with whether it is a function and whether it is
    qualified; None when it declares no name of its own (a macro's use, an
    operator)."""
    depth = 0
    previous = []
    for index, (kind, value, line) in enumerate(decl):
        if value == "<":
            depth += 1
        elif value == ">":
            depth -= 1
        elif depth == 0 and value in ("(", "=", "[", "{", ";", ":"):
            if value == ":" and previous and previous[-1][1] == "::":
                continue
            words = [t for t in previous if t[0] == "word" and t[1] not in NOT_A_NAME]
            if not previous or previous[-1][0] != "word" or len(words) < 2:
                return None
            name = previous[-1]
            if name[1] == "operator" or (len(previous) > 1 and previous[-2][1] in ("operator", "~")):
                return None
            qualified = len(previous) > 1 and previous[-2][1] == "::"
            return name[1], name[2], value == "(", qualified
        previous.append((kind, value, line))
    return None


class Definitions:
    """The namespace-scope names one source defines: file-local ones (with
    their line) and the others."""

    def __init__(self):
        self.local = {}
        self.shared = {}

    def add(self, path, name, line, local):
        key = "::".join(path + [name])
        (self.local if local else self.shared).setdefault(key, line)


def parse(text):
    toks = list(tokens(text))
    found = Definitions()
    # The namespaces around the point reached: (name or None for an anonymous
    # one or an extern "C" block, whether it is anonymous).
    scopes = []
    i = 0
    while i < len(toks):
        kind, value, line = toks[i]
        if value == "}":
            if scopes:
                scopes.pop()
            i += 1
            continue
        if value in (";", "{"):
            i = skip_balanced(toks, i, "{", "}") if value == "{" else i + 1
            continue
        if value == "namespace":
            j = i + 1
            names = []
            while j < len(toks) and toks[j][1] not in ("{", "=", ";"):
                if toks[j][0] == "word" and toks[j][1] != "inline":
                    names.append(toks[j][1])
                j += 1
            if j < len(toks) and toks[j][1] == "{":
                scopes.append((names, not names))
                i = j + 1
            else:
                i = skip_to_end(toks, j)
            continue
        if value == "extern" and i + 1 < len(toks) and toks[i + 1][0] == "literal":
            if i + 2 < len(toks) and toks[i + 2][1] == "{":
                scopes.append(([], False))
                i += 3
            else:
                i += 2
            continue
        i = declaration(toks, i, scopes, found)
    return found


def skip_to_end(toks, i):
    """The index after the ';' that ends the statement at i, braces skipped."""
    while i < len(toks) and toks[i][1] != ";":
        if toks[i][1] in ("{", "(", "["):
            opening = toks[i][1]
            i = skip_balanced(toks, i, opening, {"{": "}", "(": ")", "[": "]"}[opening])
            continue
        i += 1
    return i + 1


def declaration(toks, i, scopes, found):
    """Reads the namespace-scope declaration at i into found; returns the
    index after it."""
    start = i
    while i < len(toks) and toks[i][1] == "template":
        i = skip_template_header(toks, i)
    while i + 1 < len(toks) and toks[i][1] == "[" and toks[i + 1][1] == "[":
        i = skip_balanced(toks, i, "[", "]")
    first = toks[i][1] if i < len(toks) else ""
    in_anonymous = any(anonymous for _, anonymous in scopes)
    path = [name for names, _ in scopes for name in names]
    if first in ("static_assert", "friend", "extern") or first == "using" and (
        i + 1 < len(toks) and toks[i + 1][1] == "namespace"
    ):
        return skip_to_end(toks, i)
    if first == "using" or first == "typedef":
        end = skip_to_end(toks, i)
        if in_anonymous:
            if first == "using" and i + 2 < len(toks) and toks[i + 2][1] == "=":
                found.add(path, toks[i + 1][1], toks[i + 1][2], True)
            elif first == "typedef":
                words = [t for t in toks[i:end - 1] if t[0] == "word"]
                if words:
                    found.add(path, words[-1][1], words[-1][2], True)
        return end
    decl = []
    j = i
    while j < len(toks) and toks[j][1] not in ("(", "=", "{", ";", "["):
        decl.append(toks[j])
        j += 1
    words = [v for _, v, _ in decl]
    if words and (words[0] in CLASS_KEYS or words[0] == "enum"):
        return type_definition(toks, i, j, path, in_anonymous, found)
    is_static = "static" in words
    is_const = "const" in words or "constexpr" in words
    is_inline = "inline" in words
    named = declared_name(toks[i : j + 1])
    end = statement_end(toks, j)
    if named is None:
        return end
    name, line, is_function, qualified = named
    if qualified or name in SHARED_BY_DESIGN:
        return end
    has_body = toks[end - 1][1] == "}"
    if is_function and not has_body:
        return end
    local = in_anonymous or is_static or (is_const and not is_inline and not is_function)
    found.add(path, name, line, local)
    return end


def statement_end(toks, j):
    """The index after the statement whose declarator ends at j: after its
    body where a ')' comes before the body's '{' (a function), else after
    its ';'."""
    seen_parameters = False
    seen_initializer = False
    while j < len(toks):
        value = toks[j][1]
        if value == "(":
            j = skip_balanced(toks, j, "(", ")")
            seen_parameters = True
            continue
        if value == "[":
            j = skip_balanced(toks, j, "[", "]")
            continue
        if value == "=":
            seen_initializer = True
        if value == "{":
            after = skip_balanced(toks, j, "{", "}")
            if seen_parameters and not seen_initializer:
                return after
            j = after
            continue
        if value == ";":
            return j + 1
        j += 1
    return j


def type_definition(toks, i, j, path, in_anonymous, found):
    """Reads a class, struct, union or enum at i (its head ends at j)."""
    head = [t for t in toks[i:j] if t[0] == "word"]
    keys = {"class", "struct", "union", "enum", "final", "alignas"}
    names = [t for t in head if t[1] not in keys]
    if j >= len(toks) or toks[j][1] != "{":
        # A declaration only, or a variable of the type ("struct Foo x;").
        end = skip_to_end(toks, j)
        return end
    body_end = skip_balanced(toks, j, "{", "}")
    head_before_base = []
    for t in toks[i:j]:
        if t[1] == ":" :
            break
        head_before_base.append(t)
    names = [t for t in head_before_base if t[0] == "word" and t[1] not in keys]
    if in_anonymous and names:
        found.add(path, names[-1][1], names[-1][2], True)
    if in_anonymous and head[0][1] == "enum" and (len(head) < 2 or head[1][1] not in ("class", "struct")):
        expect_name = True
        k = j + 1
        while k < body_end - 1:
            kind, value, line = toks[k]
            if expect_name and kind == "word":
                found.add(path, value, line, True)
                expect_name = False
            elif value == ",":
                expect_name = True
            elif value in ("(", "{", "["):
                k = skip_balanced(toks, k, value, {"(": ")", "{": "}", "[": "]"}[value])
                continue
            k += 1
    # Variables declared with the type: "struct {...} kTable[] = ...;".
    end = skip_to_end(toks, body_end)
    declarators = [t for t in toks[body_end : end - 1] if t[0] == "word" and t[1] not in NOT_A_NAME]
    if declarators:
        words = {t[1] for t in toks[i:j]}
        local = in_anonymous or "static" in words or "const" in words
        found.add(path, declarators[0][1], declarators[0][2], local)
    return end


def main(lists):
    clashes = 0
    for listing in lists:
        with open(listing, encoding="utf-8") as handle:
            lines = [line.strip() for line in handle if line.strip()]
        target, sources = lines[0], lines[1:]
        # Every namespace-scope name: where it is file-local, where not.
        local = {}
        shared = {}
        for source in sources:
            with open(source, encoding="utf-8", errors="replace") as handle:
                found = parse(handle.read())
            for name, line in found.local.items():
                local.setdefault(name, []).append((source, line))
            for name, line in found.shared.items():
                shared.setdefault(name, []).append((source, line))
        for name, places in sorted(local.items()):
            others = [p for p in shared.get(name, []) if p[0] not in {s for s, _ in places}]
            everywhere = places + others
            if len(everywhere) < 2:
                continue
            clashes += 1
            where = " and ".join(f"{source}:{line}" for source, line in everywhere)
            print(f"{target}: {name} is file-local and defined in more than one source: {where}")
    print(f"{clashes} file-local name(s) defined in more than one source of a target")
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
