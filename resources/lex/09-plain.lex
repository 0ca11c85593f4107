; Text without markup or colouring.
[Language]
NAME=Plain text
EXTENSIONS=txt text log
DEFAULT_EXTENSION=txt
DEF_DOC_NAME=Untitled
FILE_NEW_NAME=Text Document
INCLUDE_IN_LIST=1
LEXER=null

[Styles]
32=fore:#000000 back:#FFFFFF
