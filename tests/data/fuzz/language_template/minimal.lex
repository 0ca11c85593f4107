[Language]
NAME=x
LEXER=null
EXTENSIONS=*. . ;,
[Styles]
255=fore:#FFFFFF back:#000000 bold italic
32=
[Keywords]
8=a
8=b
