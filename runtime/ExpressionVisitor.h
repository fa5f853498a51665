#ifndef TEMPEX_RUNTIME_EXPRESSIONVISITOR_H
#define TEMPEX_RUNTIME_EXPRESSIONVISITOR_H

// Visitor over runtime expressions (not the model library's visitor). Every
// operation does nothing by default; an expression visits its operands
// before it calls the operation for its own class.

class Product;
class CommaExpression;
class Constant;
class NotExpression;
class DeadlockExpr;
class NotDeadlockExpr;
class ClockExpr;
class AndExpr;
class OrExpr;

class ExpressionVisitor {
public:
    virtual ~ExpressionVisitor() = default;
    virtual void visitProduct(Product*) {}
    virtual void visitComma(CommaExpression*) {}
    virtual void visitConstant(Constant*) {}
    virtual void visitNot(NotExpression*) {}
    virtual void visitDeadlock(DeadlockExpr*) {}
    virtual void visitNotDeadlock(NotDeadlockExpr*) {}
    virtual void visitClockExpr(ClockExpr*) {}
    virtual void visitAnd(AndExpr*) {}
    virtual void visitOr(OrExpr*) {}
};

#endif
