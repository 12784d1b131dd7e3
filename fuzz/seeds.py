#!/usr/bin/env python3
"""Writes the seed inputs of one fuzz target into a folder.

    fuzz/seeds.py TARGET OUT_DIR

Host readers: the test fixtures and the sample project of the matching format. Tokenizer: one
corpus target per seed (VETTRA_CORPUS_DIR, default tests/data/corpus). The others: small files
in each of the formats and encodings the reader accepts, made here.
"""
import glob
import os
import struct
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def u16(text):
    return text.encode("utf-16-le")


def host(out, patterns):
    for pattern in patterns:
        for path in sorted(glob.glob(os.path.join(REPO, pattern), recursive=True)):
            name = os.path.relpath(path, REPO).replace(os.sep, "_")
            with open(path, "rb") as src, open(os.path.join(out, name), "wb") as dst:
                dst.write(src.read())


def tokenizer(out):
    # A settings byte (options, special words), then the text as UTF-16 LE.
    corpus = os.environ.get("VETTRA_CORPUS_DIR", os.path.join(REPO, "tests", "data", "corpus"))
    n = 0
    for po in sorted(glob.glob(os.path.join(corpus, "*.po"))):
        for line in open(po, encoding="utf-8", errors="replace"):
            if line.startswith('msgstr "') and len(line) > 12 and n < 400:
                text = line[8:].rstrip().rstrip('"')
                yield "seed%03d" % n, bytes([n % 16]) + u16(text)
                n += 1
    # Special words read from the input (bits 4 and 5), with and without a byte-order mark.
    specials = "Sofia\tCity\nНю Йорк\tCity\tM\tS\nЕС\tAcronym\n"
    yield "specials-utf8", bytes([16]) + b"\xef\xbb\xbf" + specials.encode("utf-8")
    yield "specials-utf16", bytes([16]) + b"\xff\xfe" + u16(specials)
    yield "addendum-ansi", bytes([48]) + "дума\r\nдруга\r\n".encode("cp1251")


def addendum(out):
    # The list file (UTF-16 LE, flag and name, CR LF), then "@@@@" and each word file in turn.
    header = "# Addendum file for Norlith Vettra Spell Checker\r\n#\r\n"
    words = "Норлит\r\nVettra\r\n"
    yield "list-only", u16("1Names\r\n0Places\r\n")
    yield "empty-list", b""
    yield "utf8-bom", u16("1Names\r\n") + b"@@@@\xef\xbb\xbf" + (header + words).encode("utf-8")
    yield "utf16-le", u16("1Names\r\n") + b"@@@@\xff\xfe" + u16(words)
    yield "utf16-be", u16("0Names\r\n") + b"@@@@\xfe\xff" + words.encode("utf-16-be")
    yield "ansi-lf-cr", u16("1Имена\r\n") + b"@@@@" + "една\nдве\rтри".encode("cp1251")
    yield "two-files", (u16("1a\r\n0b\r\n1a\r\n") + b"@@@@\xef\xbb\xbf" + b"x\r\n\r\ny"
                        + b"@@@@" + b"plain\n")
    yield "repaired-names", u16("1a/b\r\n0a_b\r\nx\"*:<>?\\|\r\n\r\n1..\r\n")
    yield "no-last-line-end", u16("1Names\r\n1Rest")


def state_file(out):
    def record(mode, bits, options, size=256, signature=0x5AA5):
        data = struct.pack("<HxxIiI", signature, mode, bits, options)
        return (data + bytes(256 - len(data)))[:size] + bytes(max(0, size - 256))

    yield "saved", record(1, 6, 0x15)
    yield "no-options", record(2, 0, 0x3F)
    yield "negative-count", record(0, -1, 7)
    yield "other-signature", record(3, 6, 1, signature=0x1234)
    yield "short", record(1, 6, 0x15, size=255)
    yield "long", record(1, 6, 0x15, size=257)
    yield "empty", b""


def word_file(out):
    yield "crlf", u16("дума\r\nVettra\r\n")
    yield "lf-blank-lines", u16("a\n\n\nb\r\r\nc")
    yield "nul-ends", u16("before\r\nbe\0after\r\n")
    yield "odd-byte", u16("word\r\n") + b"x"
    yield "surrogates", u16("😀\r\n") + b"\x00\xd8\r\x00\n\x00"


def version_info(out):
    import struct

    def block(texts):
        fixed = struct.pack("<13I", 0xFEEF04BD, 0x10000, 0x20000, 0x2, 0x20000, 0x2,
                            0x3F, 0, 0, 2, 0, 0, 0)
        body = b"".join(k.encode() + b"\0" + v.encode() + b"\0" for k, v in texts) + b"\0"
        size = 8 + 4 + 4 + len(fixed) + len(body)
        return b"VTVERS1\0" + struct.pack("<II", size, 0x04B00409) + fixed + body

    def elf64(section):
        names = b"\0.vettra_version\0.shstrtab\0"
        data_at = 64
        names_at = data_at + len(section)
        sh_at = names_at + len(names)
        header = b"\x7fELF\x02\x01\x01" + b"\0" * 9 + struct.pack(
            "<HHIQQQIHHHHHH", 3, 62, 1, 0, 0, sh_at, 0, 64, 0, 0, 64, 3, 2)
        def shdr(name, kind, offset, size):
            return struct.pack("<IIQQQQIIQQ", name, kind, 0, 0, offset, size, 0, 0, 1, 0)
        return (header + section + names + shdr(0, 0, 0, 0) + shdr(1, 1, data_at, len(section)) +
                shdr(17, 3, names_at, len(names)))

    texts = [("CompanyName", "Norlith"), ("FileDescription", "Norlith Vettra"),
             ("ProductVersion", "2.0.0.2"), ("Comments", "Бележка")]
    yield "elf64-block", elf64(block(texts))
    yield "elf64-no-texts", elf64(block([]))
    yield "elf64-cut-block", elf64(block(texts)[:40])
    yield "plain-block", block(texts)


def project_config(out):
    yield "full.toml", (
        'word-lists = ["words.txt"]\nexclude = "uppercase,numbers"\ninclude = ["in-source"]\n'
        'format = "gnu"\nsort = "word"\nsuggest = false\nskip-fuzzy = true\n'
        'paths = ["po", "a.xlf"]\nsaved-state = false\n'
        "# vettra-qa: ignore фийла Вектра\n# vettra-qa: skip\n").encode()
    yield "bad.toml", b'colour = 1\n[table]\nformat = "xml"\n'


def project_baseline(out):
    yield "baseline.json", (
        '{"vettra-qa-baseline": 1, "findings": [\n'
        '{"file":"bg.po","entry":"one","word":"грешкаа","count":2},\n'
        '{"file":"bg.po","entry":"two","part":"msgstr[1]","word":"друга"}]}\n').encode()


MAKERS = {
    "fuzz_project_config": project_config,
    "fuzz_project_baseline": project_baseline,
    "fuzz_version_info": version_info,
    "fuzz_tokenizer": tokenizer,
    "fuzz_addendum": addendum,
    "fuzz_state_file": state_file,
    "fuzz_word_file": word_file,
}
HOST = {
    "fuzz_host_xliff": ["tests/data/host/**/*.xlf", "data/samples/*.xlf"],
    "fuzz_host_tmx": ["tests/data/host/**/*.tmx"],
    "fuzz_host_tsv": ["tests/data/host/**/*.tsv"],
    "fuzz_host_po": ["tests/data/host/**/*.po", "data/samples/*.po"],
}


def main():
    target, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    if target in HOST:
        host(out, HOST[target])
    elif target in MAKERS:
        for name, data in MAKERS[target](out):
            with open(os.path.join(out, name), "wb") as f:
                f.write(data)
    # Any other target starts from an empty corpus.


if __name__ == "__main__":
    main()
