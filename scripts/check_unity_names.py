#!/usr/bin/env python3
"""Checks that no two sources of one target define the same file-local name.

The sources of a target are compiled in batches, each batch one translation
unit, so two sources that each define a file-local name (a static function or
variable, a name in an anonymous namespace, a namespace-scope constant) clash
when they fall into one batch, and a file-local name in one source beside a
namespace-scope name of another may hide it and change a call silently. A
class defined at namespace scope in two sources is defined twice in a batch
(and breaks the one-definition rule apart), and a macro still defined at a
source's end rewrites every later source of its batch. A using-declaration or
a namespace alias at namespace scope names its name for every later source
of its batch too, and a using-directive there brings in every name of its
namespace, where one may clash with a file-local name of another source or
take a call from it without any error: the names a directive brings in are
those its namespace's headers declare (read from the folder --headers names)
and those the target's sources define in it. Which sources share a batch
moves whenever a source is added, so this check treats every source of a
target as if all were in one batch.

    check_unity_names.py [--headers <folder>] <list>...

Each list names a target on its first line and one source per line after it.
Prints each fault on a line of its own, beginning "<target>: <name>" and
naming the file and line of each place it meets another ("is file-local and
defined in more than one source", "is a class defined in more than one
source", "is a macro left defined and defined in more than one source", "is
brought in as ... and defined in ...", "of the namespace ..., which ...
brings into every later source of its batch ..., is defined in ..."), and the
count of faults last; exits with 1 when there is one.
"""
import os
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
    """The source's tokens with their lines, without comments or literals (a
    literal stays as one placeholder token); a preprocessor line is one
    token."""
    line = 1
    position = 0
    for match in TOKEN.finditer(text):
        line += text.count("\n", position, match.start())
        position = match.start()
        kind = match.lastgroup
        if kind == "comment":
            continue
        if kind == "pre":
            yield ("pre", match.group(), line)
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
    their line) and the others, the classes and enumerations among the
    others, the macros still defined at its end, and its using-directives at
    namespace scope (the namespace named, with its line)."""

    def __init__(self, declarations=False):
        # Whether a declaration without a definition counts too (in a
        # header, whose names a using-directive may bring in).
        self.declarations = declarations
        self.local = {}
        self.shared = {}
        self.types = {}
        self.macros = {}
        self.directives = []
        # The names using-declarations and namespace aliases bring into a
        # namespace scope, with what each names and its line.
        self.usings = {}

    def add(self, path, name, line, local):
        key = "::".join(path + [name])
        (self.local if local else self.shared).setdefault(key, line)


DEFINE = re.compile(r"#\s*define\s+([A-Za-z_]\w*)")
UNDEF = re.compile(r"#\s*undef\s+([A-Za-z_]\w*)")


def macros(pre_lines):
    """The macros the preprocessor lines leave defined, with the line of
    their last definition."""
    defined = {}
    for text, line in pre_lines:
        if match := DEFINE.match(text.strip()):
            defined[match.group(1)] = line
        elif match := UNDEF.match(text.strip()):
            defined.pop(match.group(1), None)
    return defined


def parse(text, declarations=False):
    all_toks = list(tokens(text))
    toks = [t for t in all_toks if t[0] != "pre"]
    found = Definitions(declarations)
    found.macros = macros((value, line) for kind, value, line in all_toks if kind == "pre")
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
                end = skip_to_end(toks, j)
                if names and toks[j][1] == "=":
                    aliased = "".join(value for _, value, _ in toks[j + 1 : end - 1])
                    path = [name for scope_names, _ in scopes for name in scope_names]
                    key = "::".join(path + [names[0]])
                    found.usings.setdefault(key, ("namespace " + aliased.lstrip(":"), toks[i][2]))
                i = end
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
    if first == "using" and i + 1 < len(toks) and toks[i + 1][1] == "namespace":
        end = skip_to_end(toks, i)
        named = "".join(value for _, value, _ in toks[i + 2 : end - 1])
        found.directives.append((named, path, toks[i][2]))
        return end
    if first == "extern" and found.declarations:
        i += 1
        first = toks[i][1] if i < len(toks) else ""
    if first in ("static_assert", "friend", "extern"):
        return skip_to_end(toks, i)
    if first == "using" or first == "typedef":
        end = skip_to_end(toks, i)
        declared = toks[i + 1 : end - 1]
        if first == "using" and not found.declarations and all(t[1] != "=" for t in declared):
            named = "".join(value for _, value, _ in declared).lstrip(":")
            name = declared[-1]
            found.usings.setdefault("::".join(path + [name[1]]), (named, name[2]))
        elif in_anonymous or found.declarations:
            if first == "using" and i + 2 < len(toks) and toks[i + 2][1] == "=":
                found.add(path, toks[i + 1][1], toks[i + 1][2], in_anonymous)
            elif first == "typedef" or found.declarations:
                # A typedef's name, or the name a using-declaration brings.
                words = [t for t in toks[i:end - 1] if t[0] == "word"]
                if words:
                    found.add(path, words[-1][1], words[-1][2], in_anonymous)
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
    if is_function and not has_body and not found.declarations:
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
    """Reads a class, struct, union or enum at i (its head ends at j): its
    name, and the enumerators of an unscoped enumeration, as file-local in an
    anonymous namespace and as a type of the whole program elsewhere (a
    specialization or a qualified name defines no name of its own)."""
    head = [t for t in toks[i:j] if t[0] == "word"]
    keys = {"class", "struct", "union", "enum", "final", "alignas"}
    if j >= len(toks) or toks[j][1] != "{":
        # A declaration only, or a variable of the type ("struct Foo x;").
        end = skip_to_end(toks, j)
        return end
    body_end = skip_balanced(toks, j, "{", "}")
    # The head up to a base or an enumeration's underlying type.
    declarator = []
    for t in toks[i:j]:
        if t[1] == ":":
            break
        declarator.append(t)
    specialized = any(t[1] in ("<", "::") for t in declarator)
    names = [t for t in declarator if t[0] == "word" and t[1] not in keys]
    if names and not specialized:
        name, line = names[-1][1], names[-1][2]
        found.add(path, name, line, in_anonymous)
        if not in_anonymous:
            found.types.setdefault("::".join(path + [name]), line)
    if head[0][1] == "enum" and (len(head) < 2 or head[1][1] not in ("class", "struct")):
        expect_name = True
        k = j + 1
        while k < body_end - 1:
            kind, value, line = toks[k]
            if expect_name and kind == "word":
                found.add(path, value, line, in_anonymous)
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


def places_text(places):
    return " and ".join(f"{source}:{line}" for source, line in places)


def header_names(root):
    """Every name a header under root declares at namespace scope, by its
    namespace ("" for the global one); build trees and hidden folders left
    out."""
    members = {}
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [d for d in subfolders if not d.startswith((".", "build"))]
        for file in files:
            if not file.endswith((".h", ".hpp")):
                continue
            with open(os.path.join(folder, file), encoding="utf-8", errors="replace") as handle:
                found = parse(handle.read(), declarations=True)
            for key in list(found.local) + list(found.shared):
                namespace, _, name = key.rpartition("::")
                members.setdefault(namespace, set()).add(name)
    return members


def brought_in(named, scope, members):
    """The names a using-directive of the namespace named, written inside
    the namespaces scope, brings in: those of the namespace it names, looked
    up from scope outward."""
    named = named.lstrip(":")
    names = set()
    for depth in range(len(scope), -1, -1):
        names |= members.get("::".join(scope[:depth] + [named]), set())
    return names


def main(arguments):
    headers = {}
    if arguments[:1] == ["--headers"]:
        headers = header_names(arguments[1])
        arguments = arguments[2:]
    faults = 0
    for listing in arguments:
        with open(listing, encoding="utf-8") as handle:
            lines = [line.strip() for line in handle if line.strip()]
        target, sources = lines[0], lines[1:]
        # Every namespace-scope name: where it is file-local, where not; the
        # classes and the macros left defined among them; the
        # using-directives at namespace scope.
        local = {}
        shared = {}
        types = {}
        macros_left = {}
        directives = []
        usings = {}
        for source in sources:
            with open(source, encoding="utf-8", errors="replace") as handle:
                found = parse(handle.read())
            for name, line in found.local.items():
                local.setdefault(name, []).append((source, line))
            for name, line in found.shared.items():
                shared.setdefault(name, []).append((source, line))
            for name, line in found.types.items():
                types.setdefault(name, []).append((source, line))
            for name, line in found.macros.items():
                macros_left.setdefault(name, []).append((source, line))
            directives += [(source, named, scope, line) for named, scope, line in found.directives]
            for name, (named, line) in found.usings.items():
                usings.setdefault(name, []).append((source, named, line))
        for name, places in sorted(local.items()):
            others = [p for p in shared.get(name, []) if p[0] not in {s for s, _ in places}]
            everywhere = places + others
            if len(everywhere) < 2:
                continue
            faults += 1
            print(f"{target}: {name} is file-local and defined in more than one source: "
                  f"{places_text(everywhere)}")
        for name, places in sorted(types.items()):
            if len({source for source, _ in places}) > 1:
                faults += 1
                print(f"{target}: {name} is a class defined in more than one source: "
                      f"{places_text(places)}")
        for name, places in sorted(macros_left.items()):
            sources_of = {source for source, _ in places}
            # A macro rewrites the same word in every later source, whatever
            # its namespace there.
            others = [
                p
                for table in (local, shared)
                for key, found_places in table.items()
                if key.split("::")[-1] == name
                for p in found_places
                if p[0] not in sources_of
            ]
            everywhere = places + others
            if len({source for source, _ in everywhere}) > 1:
                faults += 1
                print(f"{target}: {name} is a macro left defined and defined in more than one "
                      f"source: {places_text(everywhere)}")
        # A name a using-declaration or an alias brings in may be brought in
        # again as the same thing, and meets any other of the same name.
        for name, uses in sorted(usings.items()):
            using_sources = {source for source, _, _ in uses}
            defined = [p for table in (local, shared) for p in table.get(name, [])
                       if p[0] not in using_sources]
            if defined or len({named for _, named, _ in uses}) > 1:
                faults += 1
                brought = " and ".join(f"{named} at {source}:{line}" for source, named, line in uses)
                print(f"{target}: {name} is brought in as {brought}"
                      + (f" and defined in {places_text(defined)}" if defined else ""))
        # The names of a namespace: those its headers declare and those the
        # target's sources define in it.
        members = {namespace: set(names) for namespace, names in headers.items()}
        for key in list(local) + list(shared):
            namespace, _, name = key.rpartition("::")
            members.setdefault(namespace, set()).add(name)
        for source, named, scope, line in directives:
            names = brought_in(named, scope, members)
            # Where another source defines one of them outside the namespace,
            # the two meet in the scope the directive opens.
            for table in (local, shared):
                for key, places in sorted(table.items()):
                    namespace, _, name = key.rpartition("::")
                    if name not in names or namespace.endswith(named.lstrip(":")):
                        continue
                    others = [p for p in places if p[0] != source]
                    if others:
                        faults += 1
                        print(f"{target}: {name} of the namespace {named}, which "
                              f"{source}:{line} brings into every later source of its batch "
                              f"with 'using namespace {named}', is defined in "
                              f"{places_text(others)}")
    print(f"{faults} name(s) of a source that another source of its target's batch could meet")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
