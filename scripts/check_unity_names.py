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
and those the target's sources define in it. A file-local name, a class or a
type alias beside a name that a header declares in the same namespace meets
that name in every later source of its batch that includes the header: as an
ambiguous name, a class defined twice, or a call that silently goes to the
file-local function. A type alias at namespace scope names its type for the
later sources too, so another source's alias of the name to another type, or
its class of the name, clashes with it. A file-local name of an inner
namespace hides a header's name of an enclosing namespace from a later
source's code in the inner one; a using-declaration, or a "using enum" (each
enumerator), beside a header's name of the same namespace takes a later
source's call wherever the header's function is defined; a macro left
defined turns a later source's #ifdef. Which sources share a batch moves
whenever a source is added, so this check treats every source of a target as
if all were in one batch.

Every declarator of a declaration is read ("constexpr int kA = 1, kB = 2;"),
and a function's return type may hold parentheses inside angle brackets
("std::function<void(int)> Name(...)") or be a decltype(...). Not read: names
a macro's expansion declares, operators (their overloads differ by type,
which this reading does not tell), and a variable of a pointer-to-function
type written without an alias ("int (*name)(int)").

    check_unity_names.py [--headers <folder>] <list>...

Each list names a target on its first line and one source per line after it.
Prints each fault on a line of its own, beginning "<target>: <name>" and
naming the file and line of each place it meets another ("is file-local and
defined in more than one source", "is a class defined in more than one
source", "is a macro left defined and defined in more than one source", "is
brought in as ... and defined in ...", "of the namespace ..., which ...
brings into every later source of its batch ..., is defined in ...", "is
file-local in ... and declared in the same namespace by <header>, which
<source> includes", "is a type alias of ... and ...", "is file-local in the
namespace ... and declared in the enclosing namespace ...", "is a macro left
defined in ... and tested in ..."), and the count of
faults last; exits with 1 when there is one.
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
    skip_to = 0
    for index, (kind, value, line) in enumerate(decl):
        if index < skip_to:
            previous.append((kind, value, line))
            continue
        if value == "(" and previous and previous[-1][1] in ("decltype", "alignas", "__attribute__"):
            skip_to = skip_balanced(decl, index, "(", ")")
            previous.append((kind, value, line))
            continue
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
        # The headers it includes by quotes, as written.
        self.includes = []
        # Its namespace-scope type aliases outside an unnamed namespace, with
        # what each names (a second alias of a name is harmless only where
        # it names the same type).
        self.aliases = {}
        # The names file-local only as constants, which a declaration with
        # "extern" in an included header makes names of the whole program.
        self.constants = set()
        # The enumerators of each enumeration, scoped or not, by its name
        # with its namespace.
        self.enums = {}
        # Its namespace-scope "using enum" declarations: the enumeration
        # named, the namespaces around it and its line.
        self.using_enums = []
        # The named namespaces it opens (as "a::b"), where a later source's
        # file-local name of the same namespace hides an enclosing one's.
        self.opened = set()
        # The macros its preprocessor lines test (#ifdef, #ifndef,
        # defined(...)), with the line of the first test.
        self.tested = {}

    def add(self, path, name, line, local):
        key = "::".join(path + [name])
        (self.local if local else self.shared).setdefault(key, line)


DEFINE = re.compile(r"#\s*define\s+([A-Za-z_]\w*)")
INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')
UNDEF = re.compile(r"#\s*undef\s+([A-Za-z_]\w*)")
IFDEF = re.compile(r"#\s*ifn?def\s+([A-Za-z_]\w*)")
DEFINED = re.compile(r"\bdefined\s*\(?\s*([A-Za-z_]\w*)")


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


def tested_macros(pre_lines):
    """The macros the preprocessor lines test, with the line of the first
    test."""
    tested = {}
    for text, line in pre_lines:
        text = text.strip()
        names = []
        if match := IFDEF.match(text):
            names.append(match.group(1))
        if re.match(r"#\s*(?:el)?if\b", text):
            names += DEFINED.findall(text)
        for name in names:
            tested.setdefault(name, line)
    return tested


def parse(text, declarations=False):
    all_toks = list(tokens(text))
    toks = [t for t in all_toks if t[0] != "pre"]
    found = Definitions(declarations)
    pre_lines = [(value, line) for kind, value, line in all_toks if kind == "pre"]
    found.macros = macros(pre_lines)
    found.tested = tested_macros(pre_lines)
    found.includes = [match.group(1) for kind, value, _ in all_toks if kind == "pre"
                      if (match := INCLUDE.match(value.strip()))]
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
                path = [name for scope_names, _ in scopes for name in scope_names]
                if path:
                    found.opened.add("::".join(path))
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
    if first == "using" and i + 1 < len(toks) and toks[i + 1][1] == "enum":
        end = skip_to_end(toks, i)
        named = "".join(value for _, value, _ in toks[i + 2 : end - 1]).lstrip(":")
        found.using_enums.append((named, path, toks[i][2]))
        return end
    if first == "using" or first == "typedef":
        end = skip_to_end(toks, i)
        declared = toks[i + 1 : end - 1]
        if first == "using" and not found.declarations and all(t[1] != "=" for t in declared):
            named = "".join(value for _, value, _ in declared).lstrip(":")
            name = declared[-1]
            found.usings.setdefault("::".join(path + [name[1]]), (named, name[2]))
        elif (alias := alias_name(toks, i, end)) is not None:
            name, line, named = alias
            found.add(path, name, line, in_anonymous)
            if not in_anonymous and not found.declarations and named is not None:
                found.aliases.setdefault("::".join(path + [name]), (named, line))
        return end
    j, words = declaration_head(toks, i)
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
    # "constexpr int kA = 1, kB = 2;" declares every name after a comma too.
    names = [(name, line)]
    if not is_function:
        names += [(t[1], t[2]) for t in later_declarators(toks, j, end)]
    for name, line in names:
        found.add(path, name, line, local)
        if local and not in_anonymous and not is_static:
            found.constants.add("::".join(path + [name]))
    return end


def declaration_head(toks, i):
    """The index of the token that ends the head of the declaration at i
    (its first '(', '=', '{', ';' or '[' outside angle brackets and outside
    decltype(...), so that "std::function<void(int)> Name(...)" reads to
    Name's parameters), and the head's words outside angle brackets."""
    j = i
    angle = 0
    words = []
    while j < len(toks):
        kind, value, _ = toks[j]
        previous = toks[j - 1][1] if j > i else ""
        if value == "(" and (angle > 0 or previous in ("decltype", "alignas", "__attribute__")):
            j = skip_balanced(toks, j, "(", ")")
            continue
        if angle == 0 and value in ("(", "=", "{", ";", "["):
            break
        if value == "<" and previous != "operator":
            angle += 1
        elif value == ">" and angle > 0:
            angle -= 1
        elif angle == 0 and kind == "word":
            words.append(value)
        j += 1
    return j, words


def later_declarators(toks, j, end):
    """The names declared after the first declarator of a declaration whose
    first declarator ends at j and whose ';' lies before end: each follows a
    comma outside brackets, and is the last word before its initializer."""
    names = []
    depth = 0
    k = j
    while k < end - 1:
        value = toks[k][1]
        if value in ("(", "[", "{"):
            depth += 1
        elif value in (")", "]", "}"):
            depth -= 1
        elif value == "," and depth == 0:
            declarator = []
            k += 1
            while k < end - 1 and toks[k][1] not in ("=", "(", "{", "[", ","):
                declarator.append(toks[k])
                k += 1
            words = [t for t in declarator if t[0] == "word" and t[1] not in NOT_A_NAME]
            if words:
                names.append(words[-1])
            continue
        k += 1
    return names


def alias_name(toks, i, end):
    """The name the alias or typedef at i (ending before end) declares, its
    line, and what it names as text (None for the name a using-declaration
    brings, read from a header)."""
    if toks[i][1] == "using" and i + 2 < end and toks[i + 2][1] == "=":
        named = " ".join(value for _, value, _ in toks[i + 3 : end - 1])
        return toks[i + 1][1], toks[i + 1][2], named
    declared = toks[i + 1 : end - 1]
    # A pointer to a function or an array: "typedef void (*Name)(int);".
    for k in range(len(declared) - 2):
        if declared[k][1] == "(" and declared[k + 1][1] in ("*", "&") and declared[k + 2][0] == "word":
            name = declared[k + 2]
            break
    else:
        words = [t for t in declared if t[0] == "word"]
        if not words:
            return None
        name = words[-1]
    named = " ".join(t[1] for t in declared if t is not name)
    return name[1], name[2], named if toks[i][1] == "typedef" else None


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
    if head[0][1] == "enum":
        scoped = len(head) >= 2 and head[1][1] in ("class", "struct")
        enumerators = found.enums.setdefault("::".join(path + [names[-1][1]]), []) if names else []
        expect_name = True
        k = j + 1
        while k < body_end - 1:
            kind, value, line = toks[k]
            if expect_name and kind == "word":
                if not scoped:
                    found.add(path, value, line, in_anonymous)
                enumerators.append(value)
                expect_name = False
            elif value == ",":
                expect_name = True
            elif value in ("(", "{", "["):
                k = skip_balanced(toks, k, value, {"(": ")", "{": "}", "[": "]"}[value])
                continue
            k += 1
    # Variables declared with the type: "struct {...} kTable[] = ...;".
    end = skip_to_end(toks, body_end)
    first = []
    k = body_end
    while k < end - 1 and toks[k][1] not in ("=", "(", "{", "[", ","):
        first.append(toks[k])
        k += 1
    declarators = [t for t in first if t[0] == "word" and t[1] not in NOT_A_NAME][-1:]
    declarators += later_declarators(toks, k, end)
    words = {t[1] for t in toks[i:j]}
    local = in_anonymous or "static" in words or "const" in words
    for declarator in declarators:
        found.add(path, declarator[1], declarator[2], local)
    return end


def places_text(places):
    return " and ".join(f"{source}:{line}" for source, line in places)


class Headers:
    """The project's headers under a folder (build trees and hidden folders
    left out): the names each declares at namespace scope, by namespace, and
    the headers each includes, so that the headers a source reaches are
    known."""

    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.found = {}
        # Each header by every tail of its path ("b/c.h" and "c.h" for
        # "a/b/c.h"), for an include written from a folder on the include
        # path other than the root.
        self.by_tail = {}
        for folder, subfolders, files in os.walk(self.root):
            subfolders[:] = [d for d in subfolders if not d.startswith((".", "build"))]
            for file in files:
                if not file.endswith((".h", ".hpp")):
                    continue
                path = os.path.join(folder, file)
                with open(path, encoding="utf-8", errors="replace") as handle:
                    self.found[path] = parse(handle.read(), declarations=True)
                parts = os.path.relpath(path, self.root).split(os.sep)
                for k in range(len(parts)):
                    self.by_tail.setdefault("/".join(parts[k:]), []).append(path)
        # The names by namespace ("" for the global one), and the headers
        # that declare each name with its namespace.
        self.members = {}
        self.declaring = {}
        self.enums = {}
        for path, found in self.found.items():
            for key, enumerators in found.enums.items():
                self.enums.setdefault(key, enumerators)
            for key, line in list(found.local.items()) + list(found.shared.items()):
                namespace, _, name = key.rpartition("::")
                self.members.setdefault(namespace, set()).add(name)
                self.declaring.setdefault(key, []).append((path, line))
        self.direct = {}

    def resolve(self, include, folder):
        """The header an include written in a file of the folder names: beside
        the file, under the root, else the one header whose path ends so."""
        for base in (folder, self.root):
            path = os.path.normpath(os.path.join(base, include))
            if path in self.found:
                return path
        tails = self.by_tail.get(os.path.normpath(include).replace(os.sep, "/"), [])
        return tails[0] if len(tails) == 1 else None

    def includes(self, path):
        if path not in self.direct:
            folder = os.path.dirname(path)
            named = (self.resolve(include, folder) for include in self.found[path].includes)
            self.direct[path] = [header for header in named if header]
        return self.direct[path]

    def reached(self, source, includes):
        """Every header the source includes, directly or through another."""
        folder = os.path.dirname(os.path.abspath(source))
        pending = [h for h in (self.resolve(include, folder) for include in includes) if h]
        seen = set()
        while pending:
            header = pending.pop()
            if header not in seen:
                seen.add(header)
                pending.extend(self.includes(header))
        return seen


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
    headers = None
    if arguments[:1] == ["--headers"]:
        headers = Headers(arguments[1])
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
        aliases = {}
        # The sources that reach each header.
        reaching = {}
        reached_by = {}
        # The enumerations the sources and the headers define, the
        # using-enum declarations, the macros tested and the namespaces
        # opened, by source.
        enums = dict(headers.enums) if headers else {}
        using_enums = []
        tested = {}
        opened = {}
        for source in sources:
            with open(source, encoding="utf-8", errors="replace") as handle:
                found = parse(handle.read())
            for key, enumerators in found.enums.items():
                enums.setdefault(key, enumerators)
            using_enums += [(source, named, scope, line) for named, scope, line in found.using_enums]
            for name, line in found.tested.items():
                tested.setdefault(name, []).append((source, line))
            opened[source] = found.opened
            reached = headers.reached(source, found.includes) if headers else set()
            reached_by[source] = reached
            for header in reached:
                reaching.setdefault(header, []).append(source)
            for name in found.constants:
                if any(header in reached for header, _ in headers.declaring.get(name, [])
                       if headers):
                    found.shared[name] = found.local.pop(name)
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
            for name, (named, line) in found.aliases.items():
                aliases.setdefault(name, []).append((source, named, line))
        # "using enum E;" at namespace scope brings every enumerator of E
        # into that namespace, for every later source of the batch, as a
        # using-declaration of each would.
        for source, named, scope, line in using_enums:
            for depth in range(len(scope), -1, -1):
                key = "::".join(scope[:depth] + [named])
                if key in enums:
                    for enumerator in enums[key]:
                        usings.setdefault("::".join(scope + [enumerator]), []).append(
                            (source, f"{key}::{enumerator} (using enum {named})", line))
                    break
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
        # A type alias at namespace scope names a type for every later source
        # of its batch: another alias of the name may name the same type,
        # anything else of the name meets it.
        for name, uses in sorted(aliases.items()):
            using_sources = {source for source, _, _ in uses}
            defined = [p for p in types.get(name, []) if p[0] not in using_sources]
            if defined or len({named for _, named, _ in uses}) > 1:
                faults += 1
                named_as = " and ".join(f"{named} at {source}:{line}" for source, named, line in uses)
                print(f"{target}: {name} is a type alias of {named_as}"
                      + (f" and a class defined in {places_text(defined)}" if defined else ""))
        # A file-local name, a class or a type alias beside a name that a
        # header declares in the same namespace: every source of the batch
        # after it that includes the header meets both, as an ambiguous name,
        # a class defined twice or, where both are functions, as a call that
        # may go to the file-local one. (A class a source defines whose
        # header that source includes is the header's class.)
        kinds = [(local, "is file-local"), (types, "is a class defined"),
                 ({name: [(source, line) for source, _, line in uses]
                   for name, uses in aliases.items()}, "is a type alias defined")]
        for table, kind in kinds:
            for name, places in sorted(table.items()):
                defining = {source for source, _ in places}
                for header, line in headers.declaring.get(name, []) if headers else ():
                    if table is not local and any(header in reached_by[s] for s in defining):
                        continue
                    others = [s for s in reaching.get(header, []) if s not in defining]
                    if others:
                        faults += 1
                        print(f"{target}: {name} {kind} in {places_text(places)} and "
                              f"declared in the same namespace by {header}:{line}, which "
                              f"{others[0]} includes")
                        break
        # A name a using-declaration (or a using-enum) brings into a
        # namespace beside the same name a header declares there: a later
        # source that includes the header calls one of the two overloads, or
        # meets an ambiguous name, wherever the header's is defined.
        for name, uses in sorted(usings.items()):
            using_sources = {source for source, _, _ in uses}
            for header, line in headers.declaring.get(name, []) if headers else ():
                if all(named.split(" ")[0] == name for _, named, _ in uses):
                    continue
                others = [s for s in reaching.get(header, []) if s not in using_sources]
                if others:
                    faults += 1
                    brought = " and ".join(f"{named} at {source}:{line}" for source, named, line in uses)
                    print(f"{target}: {name} is brought in as {brought} and declared in the same "
                          f"namespace by {header}:{line}, which {others[0]} includes")
                    break
        # A file-local name of an inner namespace hides the same name of an
        # enclosing namespace from every later source of the batch whose
        # code lies in the inner one: its call of the header's function goes
        # to the file-local one without an error.
        for key, places in sorted(local.items()):
            namespace, _, name = key.rpartition("::")
            if not namespace:
                continue
            defining = {source for source, _ in places}
            scope = namespace.split("::")
            reported = False
            for depth in range(len(scope) - 1, -1, -1):
                enclosing = "::".join(scope[:depth] + [name])
                for header, line in headers.declaring.get(enclosing, []) if headers else ():
                    others = [s for s in reaching.get(header, []) if s not in defining
                              and any(o == namespace or o.startswith(namespace + "::")
                                      for o in opened.get(s, ()))]
                    if others:
                        faults += 1
                        reported = True
                        print(f"{target}: {name} is file-local in the namespace {namespace} "
                              f"in {places_text(places)} and declared in the enclosing "
                              f"namespace {'::'.join(scope[:depth]) or 'the global one'} by "
                              f"{header}:{line}, which {others[0]} includes and whose code "
                              f"in {namespace} then finds the file-local one")
                        break
                if reported:
                    break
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
        # A macro left defined that another source tests with #ifdef,
        # #ifndef or defined(): in one batch after it, that source takes the
        # other branch, without any error.
        for name, places in sorted(macros_left.items()):
            sources_of = {source for source, _ in places}
            testing = [p for p in tested.get(name, []) if p[0] not in sources_of]
            if testing:
                faults += 1
                print(f"{target}: {name} is a macro left defined in {places_text(places)} and "
                      f"tested in {places_text(testing)}")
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
        members = {namespace: set(names) for namespace, names in
                   (headers.members.items() if headers else ())}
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
