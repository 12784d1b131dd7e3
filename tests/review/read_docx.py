"""Prints the paragraphs of a document, as python-docx reads it, one a line."""
import sys

import docx

for paragraph in docx.Document(sys.argv[1]).paragraphs:
    print("paragraph", paragraph.text)
