[language]
name=x
lexer=cpp
[keywords]
99999999999999999999=a
-1=b
[styles]
+32=fore:#12345
