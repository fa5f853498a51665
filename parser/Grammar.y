/* Grammar of the model and query language. One start symbol serves every
   kind of text: the driver hands over a start token first, which selects
   the part of the grammar the text must match. */

%define api.prefix {kelm}
%define api.value.type {union KELM::parsing::Value}
%define api.location.type {struct KELM::parsing::Span}
%define parse.error verbose
%locations
%expect 2

%code requires {
#include "parser/ParserState.h"
}

%code {
#include "model/TypeException.h"

#include <climits>
#include <cstdlib>
#include <cstring>

using namespace KELM::parsing;

int kelmlex();
static void kelmerror(const char* message) { reportScanError(message); }

/* The span of a reduced production runs from its first symbol to its last;
   an empty production or a marker gets the empty span at the end of the
   symbol below it. */
#define YYLLOC_DEFAULT(Current, Rhs, N)                     \
    do {                                                    \
        if (N) {                                            \
            (Current).first = YYRHSLOC(Rhs, 1).first;       \
            (Current).last = YYRHSLOC(Rhs, N).last;         \
        } else {                                            \
            (Current).first = YYRHSLOC(Rhs, 0).last;        \
            (Current).last = YYRHSLOC(Rhs, 0).last;         \
        }                                                   \
    } while (0)

/* Fixed stacks of 200 entries: deeper texts exhaust them. */
#define YYINITDEPTH 200
#define YYMAXDEPTH 200

/* Long syntax-error messages are the only heap use of the parser; the
   buffer is tracked so that a parse left by an exception frees it. */
static void* messageBuffer = nullptr;
static void* allocateMessage(size_t size)
{
    messageBuffer = std::malloc(size);
    return messageBuffer;
}
static void freeMessage(void* p)
{
    if (p == messageBuffer)
        messageBuffer = nullptr;
    std::free(p);
}
#define YYMALLOC allocateMessage
#define YYFREE freeMessage

/* Token names as messages show them: the end of input is "$end", an
   unknown code "$undefined", all others verbatim. */
static long tokenName(char* result, const char* name)
{
    if (std::strcmp(name, "\"$end\"") == 0)
        name = "$end";
    else if (std::strcmp(name, "\"invalid token\"") == 0)
        name = "$undefined";
    if (result)
        std::strcpy(result, name);
    return (long)std::strlen(name);
}
#define yytnamerr tokenName

/* Each group of builder calls first sets the group's span; a TypeException
   from a call is reported at that span and skips the rest of the group. */
#define PB (*builder)
#define GROUP(From, To, ...)                                \
    do {                                                    \
        setSpan((From).first, (To).last);                   \
        try {                                               \
            __VA_ARGS__;                                    \
        } catch (const KELM::TypeException& e) {            \
            reportPlain(e.what());                          \
        }                                                   \
    } while (0)

/* Index types of the array suffixes being read that still lie above the
   element type on the builder's type stack. */
static int arrayTypeCount = 0;

/* Source of the last complete transition, for those that omit theirs. */
static char lastEdgeSource[MAXLEN + 1] = "";

static void copyName(char* to, const char* from)
{
    size_t n = strnlen(from, MAXLEN);
    std::memcpy(to, from, n);
    to[n] = '\0';
}

void KELM::parsing::releaseParser()
{
    if (messageBuffer) {
        std::free(messageBuffer);
        messageBuffer = nullptr;
    }
}
}

%token KELMEOF 0 "$end"

%token T_ASSIGNMENT T_ASSPLUS T_ASSMINUS T_ASSMULT T_ASSDIV T_ASSMOD
%token T_ASSOR T_ASSAND T_ASSXOR T_ASSLSHIFT T_ASSRSHIFT
%token T_EXCLAM T_INCREMENT T_DECREMENT
%token T_PLUS T_MINUS T_MULT T_DIV T_MIN T_MAX T_MOD
%token T_OR T_XOR T_LSHIFT T_RSHIFT T_BOOL_AND T_BOOL_OR
%token T_KW_AND T_KW_OR T_KW_IMPLY T_KW_NOT T_FORALL T_EXISTS
%token T_LT T_LEQ T_EQ T_NEQ T_GEQ T_GT
%token T_FOR T_WHILE T_DO T_BREAK T_CONTINUE T_SWITCH T_IF T_ELSE
%token T_CASE T_DEFAULT T_RETURN T_PRIORITY T_TYPEDEF T_STRUCT
%token T_CONST T_OLDCONST T_URGENT T_BROADCAST T_TRUE T_FALSE T_META
%token T_SYSTEM T_PROCESS T_STATE T_COMMIT T_INIT T_TRANS T_SELECT
%token T_GUARD T_SYNC T_ASSIGN T_BEFORE T_AFTER T_PROGRESS
%token T_ARROW T_UNCONTROL_ARROW T_DEADLOCK T_EF T_EG T_AF T_AG
%token T_LEADSTO T_CONTROL T_ERROR
%token T_ID T_TYPENAME T_NAT T_POS_NEG_MAX
%token T_BOOL T_INT T_CHAN T_CLOCK T_VOID T_SCALAR
%token T_NEW T_NEW_DECLARATION T_NEW_LOCAL_DECL T_NEW_INST T_NEW_SYSTEM
%token T_NEW_PARAMETERS T_NEW_INVARIANT T_NEW_GUARD T_NEW_SYNC
%token T_NEW_ASSIGN T_NEW_SELECT
%token T_OLD T_OLD_DECLARATION T_OLD_LOCAL_DECL T_OLD_INST
%token T_OLD_PARAMETERS T_OLD_INVARIANT T_OLD_GUARD T_OLD_ASSIGN
%token T_PROPERTY T_EXPRESSION
%token 'A' 'U' 'W' '?' ':' '&' UOPERATOR
%token '(' ')' '[' ']' '.' '\'' ';' ',' '{' '}' '\n'

%left T_LEADSTO
%right T_EF T_EG T_AF T_AG
%right T_ASSIGNMENT T_ASSPLUS T_ASSMINUS T_ASSMULT T_ASSDIV T_ASSMOD T_ASSOR T_ASSAND T_ASSXOR T_ASSLSHIFT T_ASSRSHIFT
%right '?' ':'
%left T_BOOL_OR T_KW_OR T_KW_IMPLY
%left T_BOOL_AND T_KW_AND
%left T_OR
%left T_XOR
%left '&'
%left T_EQ T_NEQ
%left T_LT T_LEQ T_GT T_GEQ
%left T_MIN T_MAX
%left T_LSHIFT T_RSHIFT
%left T_PLUS T_MINUS
%left T_MULT T_DIV T_MOD
%right UOPERATOR
%left T_INCREMENT T_DECREMENT '\'' '.' '(' '['

%start Tempex

%%

Tempex
    : T_NEW Network { GROUP(@2, @2, PB.done()); }
    | T_NEW_DECLARATION Declarations
    | T_NEW_LOCAL_DECL ProcLocalDeclList
    | T_NEW_INST Declarations
    | T_NEW_SYSTEM Network
    | T_NEW_PARAMETERS ParameterList
    | T_NEW_INVARIANT Expression
    | T_NEW_SELECT SelectList
    | T_NEW_GUARD Expression { GROUP(@2, @2, PB.procGuard()); }
    | T_NEW_SYNC SyncExpr
    | T_NEW_ASSIGN ExprList { GROUP(@2, @2, PB.procUpdate()); }
    | T_OLD OldNetwork { GROUP(@2, @2, PB.done()); }
    | T_OLD_DECLARATION OldDeclaration
    | T_OLD_LOCAL_DECL OldVarDeclList
    | T_OLD_INST Instantiations
    | T_OLD_PARAMETERS OldProcParamList
    | T_OLD_INVARIANT OldInvariant
    | T_OLD_GUARD OldGuardList { GROUP(@2, @2, PB.procGuard()); }
    | T_OLD_ASSIGN ExprList { GROUP(@2, @2, PB.procUpdate()); }
    | T_PROPERTY PropertyList
    | T_EXPRESSION Expression
    ;

Network
    : Declarations System
    ;

OldNetwork
    : OldDeclaration Instantiations System
    ;

/* Declarations */

Declarations
    : %empty
    | Declarations FunctionDecl
    | Declarations VariableDecl
    | Declarations TypeDecl
    | Declarations ProcDecl
    | Declarations BeforeUpdateDecl
    | Declarations AfterUpdateDecl
    | Declarations Instantiation
    | Declarations PriorityDecl
    | error ';'
    ;

ProcLocalDeclList
    : %empty
    | ProcLocalDeclList FunctionDecl
    | ProcLocalDeclList VariableDecl
    | ProcLocalDeclList TypeDecl
    ;

/* Functions and parameters */

FunctionDecl
    : Type Id OptionalParameterList '{'
        { GROUP(@1, @2, PB.declFuncBegin($2.string)); }
      BlockLocalDeclList StatementList EndBlock
        { GROUP(@8, @8, PB.declFuncEnd()); }
    ;

EndBlock
    : '}'
    | error
    ;

OptionalParameterList
    : '(' ')'
    | '(' ParameterList ')'
    | '(' error ')'
    ;

ParameterList
    : Parameter { $$.number = 1; }
    | ParameterList ',' Parameter { $$.number = $1.number + 1; }
    ;

Parameter
    : Type '&' NonTypeId ArrayDecl { GROUP(@1, @4, PB.declParameter($3.string, true)); }
    | Type NonTypeId ArrayDecl { GROUP(@1, @3, PB.declParameter($2.string, false)); }
    ;

/* Variables and initialisers */

VariableDecl
    : Type DeclIdList ';' { GROUP(@1, @3, PB.typePop()); }
    ;

DeclIdList
    : DeclId
    | DeclIdList ',' DeclId
    ;

DeclId
    : Id { GROUP(@1, @1, PB.typeDuplicate()); }
      ArrayDecl VarInit { GROUP(@1, @4, PB.declVar($1.string, $4.number != 0)); }
    ;

VarInit
    : %empty { $$.number = 0; }
    | T_ASSIGNMENT Initializer { $$.number = 1; }
    ;

Initializer
    : Expression
    | '{' FieldInitList '}' { GROUP(@1, @3, PB.declInitialiserList($2.number)); }
    ;

FieldInitList
    : FieldInit { $$.number = 1; }
    | FieldInitList ',' FieldInit { $$.number = $1.number + 1; }
    ;

FieldInit
    : Id ':' Initializer { GROUP(@1, @3, PB.declFieldInit($1.string)); }
    | Initializer { GROUP(@1, @1, PB.declFieldInit("")); }
    ;

/* Array suffixes. A bracketed type may hold a struct whose fields have
   suffix lists of their own, so each list keeps the outer count and gives
   it back when it ends. */

ArrayDecl
    : { $$.number = arrayTypeCount; arrayTypeCount = 0; }
      ArrayDecl2 { arrayTypeCount = $1.number; }
    ;

ArrayDecl2
    : %empty
    | '[' Expression ']' ArrayDecl2 { GROUP(@1, @3, PB.typeArrayOfSize(arrayTypeCount)); }
    | '[' Type ']' { ++arrayTypeCount; }
      ArrayDecl2
        {
            int n = arrayTypeCount--;
            GROUP(@1, @3, PB.typeArrayOfType(n));
        }
    | '[' error ']' ArrayDecl2
    ;

/* Type definitions */

TypeDecl
    : T_TYPEDEF Type TypeIdList ';' { GROUP(@1, @4, PB.typePop()); }
    | T_TYPEDEF error ';'
    ;

TypeIdList
    : TypeId
    | TypeIdList ',' TypeId
    ;

TypeId
    : Id { GROUP(@1, @1, PB.typeDuplicate()); }
      ArrayDecl { GROUP(@1, @3, PB.declTypeDef($1.string)); }
    ;

/* Types, names and prefixes */

Type
    : T_TYPENAME { GROUP(@1, @1, PB.typeName(0, $1.string)); }
    | TypePrefix T_TYPENAME { GROUP(@1, @2, PB.typeName($1.number, $2.string)); }
    | T_STRUCT '{' FieldDeclList '}' { GROUP(@1, @4, PB.typeStruct(0, $3.number)); }
    | TypePrefix T_STRUCT '{' FieldDeclList '}' { GROUP(@1, @5, PB.typeStruct($1.number, $4.number)); }
    | T_STRUCT '{' error '}' { GROUP(@1, @4, PB.typeStruct(0, 0)); }
    | TypePrefix T_STRUCT '{' error '}' { GROUP(@1, @5, PB.typeStruct($1.number, 0)); }
    | T_BOOL { GROUP(@1, @1, PB.typeBool(0)); }
    | TypePrefix T_BOOL { GROUP(@1, @2, PB.typeBool($1.number)); }
    | T_INT { GROUP(@1, @1, PB.typeInt(0)); }
    | TypePrefix T_INT { GROUP(@1, @2, PB.typeInt($1.number)); }
    | T_INT '[' Expression ',' Expression ']' { GROUP(@1, @6, PB.typeBoundedInt(0)); }
    | TypePrefix T_INT '[' Expression ',' Expression ']' { GROUP(@1, @7, PB.typeBoundedInt($1.number)); }
    | T_CHAN { GROUP(@1, @1, PB.typeChannel(0)); }
    | TypePrefix T_CHAN { GROUP(@1, @2, PB.typeChannel($1.number)); }
    | T_CLOCK { GROUP(@1, @1, PB.typeClock()); }
    | T_VOID { GROUP(@1, @1, PB.typeVoid()); }
    | T_SCALAR '[' Expression ']' { GROUP(@1, @4, PB.typeScalar(0)); }
    | TypePrefix T_SCALAR '[' Expression ']' { GROUP(@1, @5, PB.typeScalar($1.number)); }
    ;

Id
    : NonTypeId
    | T_TYPENAME
    ;

NonTypeId
    : T_ID
    | 'A' { copyName($$.string, "A"); }
    | 'U' { copyName($$.string, "U"); }
    | 'W' { copyName($$.string, "W"); }
    ;

TypePrefix
    : T_URGENT { $$.number = 2; }
    | T_BROADCAST { $$.number = 4; }
    | T_URGENT T_BROADCAST { $$.number = 6; }
    | T_CONST { $$.number = 1; }
    | T_META { $$.number = 8; }
    ;

/* Struct fields */

FieldDeclList
    : FieldDecl
    | FieldDeclList FieldDecl { $$.number = $1.number + $2.number; }
    ;

FieldDecl
    : Type FieldDeclIdList ';' { $$.number = $2.number; GROUP(@1, @3, PB.typePop()); }
    ;

FieldDeclIdList
    : FieldDeclId { $$.number = 1; }
    | FieldDeclIdList ',' FieldDeclId { $$.number = $1.number + 1; }
    ;

FieldDeclId
    : Id { GROUP(@1, @1, PB.typeDuplicate()); }
      ArrayDecl { GROUP(@1, @3, PB.structField($1.string)); }
    ;

/* Blocks and statements */

Block
    : '{' { GROUP(@1, @1, PB.blockBegin()); }
      BlockLocalDeclList StatementList '}' { GROUP(@2, @4, PB.blockEnd()); }
    ;

BlockLocalDeclList
    : %empty
    | BlockLocalDeclList VariableDecl
    | BlockLocalDeclList TypeDecl
    ;

StatementList
    : %empty
    | StatementList Statement
    | StatementList error ';'
    ;

Statement
    : Block
    | ';' { GROUP(@1, @1, PB.emptyStatement()); }
    | Expression ';' { GROUP(@1, @2, PB.exprStatement()); }
    | T_FOR '(' ExprList ';' ExprList ';' ExprList ')'
        { GROUP(@1, @8, PB.forBegin()); }
      Statement { GROUP(@9, @9, PB.forEnd()); }
    | T_FOR '(' Id ':' Type ')'
        { GROUP(@1, @6, PB.iterationBegin($3.string)); }
      Statement { GROUP(@7, @7, PB.iterationEnd($3.string)); }
    | T_FOR '(' error ')' Statement
    | T_WHILE '(' { GROUP(@1, @2, PB.whileBegin()); }
      ExprList ')' Statement { GROUP(@3, @4, PB.whileEnd()); }
    | T_WHILE '(' error ')' Statement
    | T_DO { GROUP(@1, @1, PB.doWhileBegin()); }
      Statement T_WHILE '(' ExprList ')' ';' { GROUP(@2, @7, PB.doWhileEnd()); }
    | T_IF '(' { GROUP(@1, @2, PB.ifBegin()); }
      ExprList ')' Statement ElsePart
    | T_BREAK ';' { GROUP(@1, @2, PB.breakStatement()); }
    | T_CONTINUE ';' { GROUP(@1, @2, PB.continueStatement()); }
    | T_SWITCH '(' ExprList ')' { GROUP(@1, @4, PB.switchStatement()); }
      '{' SwitchCaseList '}' { GROUP(@5, @7, PB.switchEnd()); }
    | T_RETURN Expression ';' { GROUP(@1, @3, PB.returnStatement(true)); }
    | T_RETURN ';' { GROUP(@1, @2, PB.returnStatement(false)); }
    ;

ElsePart
    : %empty
        {
            Span none = {0, -1};
            GROUP(none, none, PB.ifEnd(false));
        }
    | T_ELSE { GROUP(@1, @1, PB.ifElse()); }
      Statement { GROUP(@2, @2, PB.ifEnd(true)); }
    ;

SwitchCaseList
    : SwitchCase
    | SwitchCaseList SwitchCase
    ;

SwitchCase
    : T_CASE Expression ':' { GROUP(@1, @3, PB.caseBegin()); }
      StatementList { GROUP(@4, @4, PB.caseEnd()); }
    | T_CASE error ':' { GROUP(@1, @3, PB.caseBegin()); }
      StatementList { GROUP(@4, @4, PB.caseEnd()); }
    | T_DEFAULT ':' { GROUP(@1, @2, PB.defaultBegin()); }
      StatementList { GROUP(@3, @3, PB.defaultEnd()); }
    | T_DEFAULT error ':' { GROUP(@1, @3, PB.defaultBegin()); }
      StatementList { GROUP(@4, @4, PB.defaultEnd()); }
    ;

/* Old-syntax declarations and parameters */

OldDeclaration
    : %empty
    | OldDeclaration OldVarDecl
    | OldDeclaration OldProcDecl
    ;

OldVarDecl
    : VariableDecl
    | T_OLDCONST { GROUP(@1, @1, PB.typeInt(1)); }
      OldConstDeclIdList ';' { GROUP(@1, @3, PB.typePop()); }
    | T_OLDCONST error ';'
    ;

OldConstDeclIdList
    : OldConstDeclId
    | OldConstDeclIdList ',' OldConstDeclId
    ;

OldConstDeclId
    : NonTypeId { GROUP(@1, @1, PB.typeDuplicate()); }
      ArrayDecl Initializer { GROUP(@1, @4, PB.declVar($1.string, true)); }
    ;

OldVarDeclList
    : %empty
    | OldVarDeclList OldVarDecl
    ;

OldProcParams
    : '(' ')'
    | '(' OldProcParamList ')'
    | '(' error ')'
    ;

OldProcParamList
    : OldProcParam { GROUP(@1, @1, PB.typePop()); }
    | OldProcConstParam
    | OldProcParamList ';' OldProcParam { GROUP(@1, @3, PB.typePop()); }
    | OldProcParamList ';' OldProcConstParam
    ;

OldProcParam
    : Type { GROUP(@1, @1, PB.typeDuplicate()); }
      NonTypeId ArrayDecl { GROUP(@1, @4, PB.declParameter($3.string, true)); }
    | OldProcParam { GROUP(@1, @1, PB.typeDuplicate()); }
      ',' NonTypeId ArrayDecl { GROUP(@1, @5, PB.declParameter($4.string, true)); }
    ;

OldProcConstParam
    : T_OLDCONST { GROUP(@1, @1, PB.typeInt(1)); }
      NonTypeId ArrayDecl { GROUP(@3, @4, PB.declParameter($3.string, false)); }
    | OldProcConstParam ',' { GROUP(@1, @1, PB.typeInt(1)); }
      NonTypeId ArrayDecl { GROUP(@4, @5, PB.declParameter($4.string, false)); }
    ;

/* Expressions */

ExprList
    : Expression
    | ExprList ',' Expression { GROUP(@1, @3, PB.exprComma()); }
    ;

Expression
    : T_FALSE { GROUP(@1, @1, PB.exprFalse()); }
    | T_TRUE { GROUP(@1, @1, PB.exprTrue()); }
    | T_NAT { GROUP(@1, @1, PB.exprNat($1.number)); }
    | NonTypeId { GROUP(@1, @1, PB.exprId($1.string)); }
    | Expression '(' { GROUP(@1, @2, PB.exprCallBegin()); }
      ArgList ')' { GROUP(@1, @5, PB.exprCallEnd($4.number)); }
    | Expression '(' { GROUP(@1, @2, PB.exprCallBegin()); }
      error ')' { GROUP(@1, @5, PB.exprCallEnd(0)); }
    | Expression '[' Expression ']' { GROUP(@1, @4, PB.exprArray()); }
    | Expression '[' error ']' { GROUP(@1, @4, PB.exprFalse()); }
    | '(' Expression ')'
    | '(' error ')' { GROUP(@1, @3, PB.exprFalse()); }
    | Expression T_INCREMENT { GROUP(@1, @2, PB.exprPostIncrement()); }
    | T_INCREMENT Expression %prec UOPERATOR { GROUP(@1, @2, PB.exprPreIncrement()); }
    | Expression T_DECREMENT { GROUP(@1, @2, PB.exprPostDecrement()); }
    | T_DECREMENT Expression %prec UOPERATOR { GROUP(@1, @2, PB.exprPreDecrement()); }
    | T_MINUS T_POS_NEG_MAX { GROUP(@1, @2, PB.exprNat(INT_MIN)); }
    | UnaryOp Expression %prec UOPERATOR { GROUP(@1, @2, PB.exprUnary((KELM::kind_t)$1.number)); }
    | Expression T_LT Expression { GROUP(@1, @3, PB.exprBinary(KELM::LT)); }
    | Expression T_LEQ Expression { GROUP(@1, @3, PB.exprBinary(KELM::LEQ)); }
    | Expression T_EQ Expression { GROUP(@1, @3, PB.exprBinary(KELM::EQ)); }
    | Expression T_NEQ Expression { GROUP(@1, @3, PB.exprBinary(KELM::NEQ)); }
    | Expression T_GT Expression { GROUP(@1, @3, PB.exprBinary(KELM::GT)); }
    | Expression T_GEQ Expression { GROUP(@1, @3, PB.exprBinary(KELM::GEQ)); }
    | Expression T_PLUS Expression { GROUP(@1, @3, PB.exprBinary(KELM::PLUS)); }
    | Expression T_MINUS Expression { GROUP(@1, @3, PB.exprBinary(KELM::MINUS)); }
    | Expression T_MULT Expression { GROUP(@1, @3, PB.exprBinary(KELM::MULT)); }
    | Expression T_DIV Expression { GROUP(@1, @3, PB.exprBinary(KELM::DIV)); }
    | Expression T_MOD Expression { GROUP(@1, @3, PB.exprBinary(KELM::MOD)); }
    | Expression '&' Expression { GROUP(@1, @3, PB.exprBinary(KELM::BIT_AND)); }
    | Expression T_OR Expression { GROUP(@1, @3, PB.exprBinary(KELM::BIT_OR)); }
    | Expression T_XOR Expression { GROUP(@1, @3, PB.exprBinary(KELM::BIT_XOR)); }
    | Expression T_LSHIFT Expression { GROUP(@1, @3, PB.exprBinary(KELM::BIT_LSHIFT)); }
    | Expression T_RSHIFT Expression { GROUP(@1, @3, PB.exprBinary(KELM::BIT_RSHIFT)); }
    | Expression T_BOOL_AND Expression { GROUP(@1, @3, PB.exprBinary(KELM::BOOL_AND)); }
    | Expression T_BOOL_OR Expression { GROUP(@1, @3, PB.exprBinary(KELM::BOOL_OR)); }
    | Expression T_KW_AND Expression { GROUP(@1, @3, PB.exprBinary(KELM::BOOL_AND)); }
    | Expression T_KW_OR Expression { GROUP(@1, @3, PB.exprBinary(KELM::BOOL_OR)); }
    | Expression T_MIN Expression { GROUP(@1, @3, PB.exprBinary(KELM::MIN)); }
    | Expression T_MAX Expression { GROUP(@1, @3, PB.exprBinary(KELM::MAX)); }
    | Expression T_LEADSTO Expression { GROUP(@1, @3, PB.exprBinary(KELM::LEADSTO)); }
    | Expression '?' Expression ':' Expression { GROUP(@1, @5, PB.exprInlineIf()); }
    | Expression '.' NonTypeId { GROUP(@1, @3, PB.exprDot($3.string)); }
    | Expression '\'' { GROUP(@1, @2, PB.exprUnary(KELM::RATE)); }
    | T_DEADLOCK { GROUP(@1, @1, PB.exprDeadlock()); }
    | Expression T_KW_IMPLY { GROUP(@1, @1, PB.exprUnary(KELM::NOT)); }
      Expression { GROUP(@3, @3, PB.exprBinary(KELM::BOOL_OR)); }
    | T_FORALL '(' Id ':' Type ')' { GROUP(@1, @6, PB.exprForAllBegin($3.string)); }
      Expression %prec T_EF { GROUP(@1, @8, PB.exprForAllEnd($3.string)); }
    | T_EXISTS '(' Id ':' Type ')' { GROUP(@1, @6, PB.exprExistsBegin($3.string)); }
      Expression %prec T_EF { GROUP(@1, @8, PB.exprExistsEnd($3.string)); }
    | Assignment
    | T_AF Expression { GROUP(@1, @2, PB.exprUnary(KELM::AF)); }
    | T_AG Expression { GROUP(@1, @2, PB.exprUnary(KELM::AG)); }
    | T_EF Expression { GROUP(@1, @2, PB.exprUnary(KELM::EF)); }
    | T_EG Expression { GROUP(@1, @2, PB.exprUnary(KELM::EG)); }
    | 'A' '[' Expression 'U' Expression ']' { GROUP(@1, @6, PB.exprBinary(KELM::A_U)); }
    | 'A' '[' Expression 'W' Expression ']' { GROUP(@1, @6, PB.exprBinary(KELM::A_W)); }
    ;

Assignment
    : Expression AssignOp Expression %prec T_ASSIGNMENT
        { GROUP(@1, @3, PB.exprAssignment((KELM::kind_t)$2.number)); }
    ;

AssignOp
    : T_ASSIGNMENT { $$.number = KELM::ASSIGNMENT; }
    | T_ASSPLUS { $$.number = KELM::ASSPLUS; }
    | T_ASSMINUS { $$.number = KELM::ASSMINUS; }
    | T_ASSDIV { $$.number = KELM::ASSDIV; }
    | T_ASSMOD { $$.number = KELM::ASSMOD; }
    | T_ASSMULT { $$.number = KELM::ASSMULT; }
    | T_ASSAND { $$.number = KELM::ASSAND; }
    | T_ASSOR { $$.number = KELM::ASSOR; }
    | T_ASSXOR { $$.number = KELM::ASSXOR; }
    | T_ASSLSHIFT { $$.number = KELM::ASSLSHIFT; }
    | T_ASSRSHIFT { $$.number = KELM::ASSRSHIFT; }
    ;

UnaryOp
    : T_MINUS { $$.number = KELM::MINUS; }
    | T_PLUS { $$.number = KELM::PLUS; }
    | T_EXCLAM { $$.number = KELM::NOT; }
    | T_KW_NOT { $$.number = KELM::NOT; }
    ;

ArgList
    : %empty { $$.number = 0; }
    | Expression { $$.number = 1; }
    | ArgList ',' Expression { $$.number = $1.number + 1; }
    ;

/* Templates (new syntax) */

ProcDecl
    : T_PROCESS Id OptionalParameterList '{'
        { GROUP(@1, @4, PB.procBegin($2.string)); }
      ProcBody '}' { GROUP(@6, @7, PB.procEnd()); }
    ;

ProcBody
    : ProcLocalDeclList States LocFlags Init Transitions
    ;

States
    : T_STATE StateDeclList ';'
    | error ';'
    ;

StateDeclList
    : StateDecl
    | StateDeclList ',' StateDecl
    ;

StateDecl
    : NonTypeId { GROUP(@1, @1, PB.procState($1.string, false)); }
    | NonTypeId '{' Expression '}' { GROUP(@1, @4, PB.procState($1.string, true)); }
    | NonTypeId '{' error '}' { GROUP(@1, @4, PB.procState($1.string, false)); }
    ;

Init
    : T_INIT NonTypeId ';' { GROUP(@1, @3, PB.procStateInit($2.string)); }
    | error ';'
    ;

Transitions
    : %empty
    | T_TRANS TransitionList ';'
    | T_TRANS error ';'
    ;

TransitionList
    : Transition
    | TransitionList ',' TransitionOpt
    ;

Transition
    : NonTypeId T_ARROW NonTypeId '{'
        { GROUP(@1, @3, PB.procEdgeBegin($1.string, $3.string, true)); }
      Select Guard Sync Assign '}'
        {
            copyName(lastEdgeSource, $1.string);
            GROUP(@1, @8, PB.procEdgeEnd($1.string, $3.string));
        }
    | NonTypeId T_UNCONTROL_ARROW NonTypeId '{'
        { GROUP(@1, @3, PB.procEdgeBegin($1.string, $3.string, false)); }
      Select Guard Sync Assign '}'
        {
            copyName(lastEdgeSource, $1.string);
            GROUP(@1, @8, PB.procEdgeEnd($1.string, $3.string));
        }
    ;

TransitionOpt
    : T_ARROW NonTypeId '{'
        { GROUP(@1, @2, PB.procEdgeBegin(lastEdgeSource, $2.string, true)); }
      Select Guard Sync Assign '}'
        { GROUP(@1, @7, PB.procEdgeEnd(lastEdgeSource, $2.string)); }
    | T_UNCONTROL_ARROW NonTypeId '{'
        { GROUP(@1, @2, PB.procEdgeBegin(lastEdgeSource, $2.string, false)); }
      Select Guard Sync Assign '}'
        { GROUP(@1, @7, PB.procEdgeEnd(lastEdgeSource, $2.string)); }
    | Transition
    ;

Select
    : %empty
    | T_SELECT SelectList ';'
    ;

SelectList
    : Id ':' Type { GROUP(@1, @3, PB.procSelect($1.string)); }
    | SelectList ',' Id ':' Type { GROUP(@3, @5, PB.procSelect($3.string)); }
    ;

Guard
    : %empty
    | T_GUARD Expression ';' { GROUP(@2, @2, PB.procGuard()); }
    | T_GUARD Expression error ';' { GROUP(@2, @3, PB.procGuard()); }
    | T_GUARD error ';'
    ;

Sync
    : %empty
    | T_SYNC SyncExpr ';'
    | T_SYNC error ';'
    ;

SyncExpr
    : Expression T_EXCLAM { GROUP(@1, @2, PB.procSync(1)); }
    | Expression error T_EXCLAM { GROUP(@1, @2, PB.procSync(1)); }
    | Expression '?' { GROUP(@1, @2, PB.procSync(0)); }
    | Expression error '?' { GROUP(@1, @2, PB.procSync(0)); }
    ;

Assign
    : %empty
    | T_ASSIGN ExprList ';' { GROUP(@2, @2, PB.procUpdate()); }
    | T_ASSIGN error ';'
    ;

LocFlags
    : %empty
    | LocFlags Commit
    | LocFlags Urgent
    ;

Commit
    : T_COMMIT CStateList ';'
    | T_COMMIT error ';'
    ;

Urgent
    : T_URGENT UStateList ';'
    | T_URGENT error ';'
    ;

CStateList
    : NonTypeId { GROUP(@1, @1, PB.procStateCommit($1.string)); }
    | CStateList ',' NonTypeId { GROUP(@1, @3, PB.procStateCommit($3.string)); }
    ;

UStateList
    : NonTypeId { GROUP(@1, @1, PB.procStateUrgent($1.string)); }
    | UStateList ',' NonTypeId { GROUP(@1, @3, PB.procStateUrgent($3.string)); }
    ;

/* Templates (old syntax) */

OldProcDecl
    : T_PROCESS Id OldProcParams '{'
        { GROUP(@1, @4, PB.procBegin($2.string)); }
      OldProcBody '}' { GROUP(@5, @6, PB.procEnd()); }
    | T_PROCESS Id OldProcParams error '{'
        { GROUP(@1, @5, PB.procBegin($2.string)); }
      OldProcBody '}' { GROUP(@6, @7, PB.procEnd()); }
    | T_PROCESS Id error '{'
        { GROUP(@1, @4, PB.procBegin($2.string)); }
      OldProcBody '}' { GROUP(@5, @6, PB.procEnd()); }
    | T_PROCESS error '{'
        { GROUP(@1, @3, PB.procBegin("_")); }
      OldProcBody '}' { GROUP(@4, @5, PB.procEnd()); }
    | T_PROCESS Id '{'
        { GROUP(@1, @3, PB.procBegin($2.string)); }
      OldProcBody '}' { GROUP(@4, @5, PB.procEnd()); }
    ;

OldProcBody
    : OldVarDeclList OldStates LocFlags Init OldTransitions
    ;

OldStates
    : T_STATE OldStateDeclList ';'
    | error ';'
    ;

OldStateDeclList
    : OldStateDecl
    | OldStateDeclList ',' OldStateDecl
    ;

OldStateDecl
    : NonTypeId { GROUP(@1, @1, PB.procState($1.string, false)); }
    | NonTypeId '{' OldInvariant '}' { GROUP(@1, @4, PB.procState($1.string, true)); }
    ;

OldInvariant
    : Expression
    | Expression error ','
    | OldInvariant ',' Expression { GROUP(@1, @3, PB.exprBinary(KELM::BOOL_AND)); }
    ;

OldTransitions
    : %empty
    | T_TRANS OldTransitionList ';'
    | T_TRANS error ';'
    ;

OldTransitionList
    : OldTransition
    | OldTransitionList ',' OldTransitionOpt
    ;

OldTransition
    : NonTypeId T_ARROW NonTypeId '{'
        { GROUP(@1, @3, PB.procEdgeBegin($1.string, $3.string, true)); }
      OldGuard Sync Assign '}'
        {
            copyName(lastEdgeSource, $1.string);
            GROUP(@1, @8, PB.procEdgeEnd($1.string, $3.string));
        }
    ;

OldTransitionOpt
    : T_ARROW NonTypeId '{'
        { GROUP(@1, @2, PB.procEdgeBegin(lastEdgeSource, $2.string, true)); }
      OldGuard Sync Assign '}'
        { GROUP(@1, @7, PB.procEdgeEnd(lastEdgeSource, $2.string)); }
    | OldTransition
    ;

OldGuard
    : %empty
    | T_GUARD OldGuardList ';' { GROUP(@2, @2, PB.procGuard()); }
    | T_GUARD OldGuardList error ';' { GROUP(@2, @3, PB.procGuard()); }
    ;

OldGuardList
    : Expression
    | OldGuardList ',' Expression { GROUP(@1, @3, PB.exprBinary(KELM::BOOL_AND)); }
    ;

/* Instantiations, system line and progress measures */

Instantiations
    : %empty
    | Instantiations Instantiation
    | error ';'
    ;

Instantiation
    : NonTypeId OptionalInstanceParameterList T_ASSIGNMENT NonTypeId '('
        { GROUP(@1, @4, PB.instantiationBegin($1.string, $2.number, $4.string)); }
      ArgList ')' ';'
        { GROUP(@1, @9, PB.instantiationEnd($1.string, $2.number, $4.string, $7.number)); }
    ;

OptionalInstanceParameterList
    : %empty { $$.number = 0; }
    | '(' ')' { $$.number = 0; }
    | '(' ParameterList ')' { $$.number = $2.number; }
    ;

System
    : SysDecl Progress
    ;

SysDecl
    : T_SYSTEM ProcessList ';'
    | T_SYSTEM error ';'
    ;

ProcessList
    : NonTypeId { GROUP(@1, @1, PB.process($1.string)); }
    | ProcessList ',' NonTypeId { GROUP(@3, @3, PB.process($3.string)); }
    | ProcessList ProcLessThan NonTypeId { GROUP(@3, @3, PB.process($3.string)); }
    ;

ProcLessThan
    : T_LT { GROUP(@1, @1, PB.incProcPriority()); }
    ;

Progress
    : %empty
    | T_PROGRESS '{' ProgressMeasureList '}'
    ;

ProgressMeasureList
    : %empty
    | ProgressMeasureList Expression ':' Expression ';' { GROUP(@2, @4, PB.declProgress(true)); }
    | ProgressMeasureList Expression ';' { GROUP(@2, @2, PB.declProgress(false)); }
    ;

/* Channel priorities, before- and after-update */

PriorityDecl
    : T_CHAN T_PRIORITY ChannelList ';'
    | T_CHAN T_PRIORITY error ';'
    ;

ChannelList
    : ChanElement { GROUP(@1, @1, PB.beginChanPriority()); }
    | ChannelList ',' ChanElement { GROUP(@1, @3, PB.addChanPriority(',')); }
    | ChannelList T_LT ChanElement { GROUP(@1, @3, PB.addChanPriority('<')); }
    ;

ChanElement
    : ChanExpression
    | T_DEFAULT { GROUP(@1, @1, PB.defaultChanPriority()); }
    ;

ChanExpression
    : NonTypeId { GROUP(@1, @1, PB.exprId($1.string)); }
    | ChanExpression '[' Expression ']' { GROUP(@1, @4, PB.exprArray()); }
    ;

BeforeUpdateDecl
    : T_BEFORE '{' ExprList '}' { GROUP(@3, @3, PB.beforeUpdate()); }
    ;

AfterUpdateDecl
    : T_AFTER '{' ExprList '}' { GROUP(@3, @3, PB.afterUpdate()); }
    ;

/* Properties: one expression per line */

PropertyList
    : PropertyList2 Property
    ;

PropertyList2
    : %empty
    | PropertyList2 Property '\n'
    ;

Property
    : %empty
    | Expression { GROUP(@1, @1, PB.property()); }
    | T_CONTROL ':' Expression
        {
            GROUP(@1, @3, PB.exprUnary(KELM::CONTROL));
            GROUP(@1, @3, PB.property());
        }
    ;

%%
