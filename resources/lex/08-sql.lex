; SQL scripts.
[Language]
NAME=SQL
EXTENSIONS=sql ddl dml
DEFAULT_EXTENSION=sql
DEF_DOC_NAME=Untitled
FILE_NEW_NAME=SQL Script
INCLUDE_IN_LIST=1
LEXER=sql
LINE_COMMENT=--
BLOCK_COMMENT_START=/*
BLOCK_COMMENT_END=*/

[Keywords]
; 0: keywords (lower case: the lexer folds words before looking them up)
0=absolute action add after all alter and any as asc at authorization avg begin between bigint binary bit
0=blob boolean both by call cascade case cast char character check close coalesce collate column commit
0=constraint continue convert count create cross current current_date current_time current_timestamp
0=current_user cursor database date datetime day deallocate dec decimal declare default deferrable delete
0=desc describe distinct double drop each else elseif end escape except exec execute exists explain external
0=false fetch first float for foreign from full function grant group having hour identity if ilike in index
0=inner inout insert int integer intersect interval into is join key language last leading left like limit
0=local loop lower max min minute month natural nchar next no not null nullif numeric nvarchar of offset on
0=only open option or order out outer over partition precision prepare primary procedure real recursive
0=references release rename replace restrict return returns revoke right rollback row rows savepoint schema
0=second select sequence session_user set smallint some sql start sum table temporary text then time
0=timestamp tinyint to top trailing transaction trigger trim true truncate union unique unknown update upper
0=use user using values varchar varying view when where while window with work year zone
; 1: common functions and database objects
1=abs ceil ceiling char_length concat date_add date_format datediff dense_rank floor getdate ifnull isnull
1=length lag lead now ntile percent_rank rank round row_number strftime substr substring

[Styles]
32=fore:#000000 back:#FFFFFF
0=fore:#000000
1=fore:#008000 italic
2=fore:#008000 italic
3=fore:#008080 italic
4=fore:#FF8000
5=fore:#0000FF bold
6=fore:#A31515
7=fore:#A31515
8=fore:#800080
9=fore:#800080 bold
10=fore:#000000
11=fore:#000000
13=fore:#008000 italic
15=fore:#008080 italic
16=fore:#800080
17=fore:#008080 bold
18=fore:#FF0000
23=fore:#800000
24=fore:#000000
