/*
 * Registers a windowless GtkContainer subclass whose layout is left to a callback. A size request
 * measures the children but reports zero, and an allocation is recorded and passed to Arrange,
 * which places the children. The children stand in a plain list in the order they were added, and
 * add, remove and forall work on that list. Exposure draws the bevel first and then chains to the
 * parent class, which passes the event on to the children.
 */
#include "lcl/LayoutBox.h"

namespace lcl {

namespace {

// The parent instance has to come first, as GObject treats a pointer to the box as a pointer to
// its parent type.
struct TLayoutBox {
    GtkContainer Container;
    GList* Children;
    TArrangeFunction Arrange;
    gpointer ArrangeData;
    int Bevel;
};

struct TLayoutBoxClass {
    GtkContainerClass ParentClass;
};

// Set once in ClassInit, so that Expose can chain up to GtkContainer's handler.
GtkWidgetClass* ParentWidgetClass = nullptr;

TLayoutBox* AsBox(gpointer Widget) { return reinterpret_cast<TLayoutBox*>(Widget); }

void SizeRequest(GtkWidget* Widget, GtkRequisition* Requisition) {
    // Children are asked anyway: GTK expects a request before each allocation.
    for (GList* Item = AsBox(Widget)->Children; Item; Item = Item->next) {
        GtkRequisition Ignored;
        gtk_widget_size_request(GTK_WIDGET(Item->data), &Ignored);
    }
    Requisition->width = 0;
    Requisition->height = 0;
}

void SizeAllocate(GtkWidget* Widget, GtkAllocation* Allocation) {
    Widget->allocation = *Allocation;
    TLayoutBox* Box = AsBox(Widget);
    // Until an arranger is set, the children receive no allocation from the box.
    if (Box->Arrange) Box->Arrange(Box->ArrangeData, Allocation);
}

void DrawBevel(GtkWidget* Widget, int Width) {
    const GtkAllocation& A = Widget->allocation;
    GtkStyle* Style = Widget->style;
    const GtkStateType State = GtkStateType(GTK_WIDGET_STATE(Widget));
    for (int i = 0; i < Width; ++i) {
        // The last pixel lies at start plus size minus 1: a box at x 10, 100 wide, has its outer
        // ring from 10 to 109 and the next from 11 to 108.
        const int Left = A.x + i, Top = A.y + i, Right = A.x + A.width - 1 - i, Bottom = A.y + A.height - 1 - i;
        gdk_draw_line(Widget->window, Style->light_gc[State], Left, Top, Right, Top);
        gdk_draw_line(Widget->window, Style->light_gc[State], Left, Top, Left, Bottom);
        gdk_draw_line(Widget->window, Style->dark_gc[State], Left, Bottom, Right, Bottom);
        gdk_draw_line(Widget->window, Style->dark_gc[State], Right, Top, Right, Bottom);
    }
}

gboolean Expose(GtkWidget* Widget, GdkEventExpose* Event) {
    if (GTK_WIDGET_DRAWABLE(Widget) && AsBox(Widget)->Bevel > 0) DrawBevel(Widget, AsBox(Widget)->Bevel);
    return ParentWidgetClass->expose_event(Widget, Event);
}

void Add(GtkContainer* Container, GtkWidget* Child) {
    TLayoutBox* Box = AsBox(Container);
    Box->Children = g_list_append(Box->Children, Child);
    // Setting the parent takes the reference that keeps the child alive; the list holds bare
    // pointers.
    gtk_widget_set_parent(Child, GTK_WIDGET(Container));
}

void Remove(GtkContainer* Container, GtkWidget* Child) {
    TLayoutBox* Box = AsBox(Container);
    GList* Item = g_list_find(Box->Children, Child);
    if (!Item) return;
    // Read before unparenting, which drops the box's reference and may free the child. After that
    // the list link is deleted without touching the child.
    const gboolean WasVisible = GTK_WIDGET_VISIBLE(Child);
    gtk_widget_unparent(Child);
    Box->Children = g_list_delete_link(Box->Children, Item);
    if (WasVisible && GTK_WIDGET_VISIBLE(Container)) gtk_widget_queue_resize(GTK_WIDGET(Container));
}

// The ignored flag asks for internal children as well, and the box has none.
void ForAll(GtkContainer* Container, gboolean, GtkCallback Callback, gpointer Data) {
    // The callback may remove the child it is given.
    GList* Item = AsBox(Container)->Children;
    while (Item) {
        GtkWidget* Child = GTK_WIDGET(Item->data);
        // Step on before the callback, since Remove frees the link that Item would otherwise still
        // point to.
        Item = Item->next;
        Callback(Child, Data);
    }
}

void ClassInit(gpointer Class, gpointer) {
    ParentWidgetClass = GTK_WIDGET_CLASS(g_type_class_peek_parent(Class));
    GtkWidgetClass* WidgetClass = GTK_WIDGET_CLASS(Class);
    WidgetClass->size_request = SizeRequest;
    WidgetClass->size_allocate = SizeAllocate;
    WidgetClass->expose_event = Expose;
    GtkContainerClass* ContainerClass = GTK_CONTAINER_CLASS(Class);
    ContainerClass->add = Add;
    ContainerClass->remove = Remove;
    ContainerClass->forall = ForAll;
}

void InstanceInit(GTypeInstance* Instance, gpointer) {
    gtk_widget_set_has_window(GTK_WIDGET(Instance), FALSE);
    TLayoutBox* Box = AsBox(Instance);
    Box->Children = nullptr;
    Box->Arrange = nullptr;
    Box->ArrangeData = nullptr;
    Box->Bevel = 0;
}

GType LayoutBoxType() {
    static gsize Type = 0;
    // Registers the type on the first call; a nonzero Type marks it done, and other threads wait
    // until it is set.
    if (g_once_init_enter(&Type)) {
        const GType Registered =
            g_type_register_static_simple(GTK_TYPE_CONTAINER, "LclLayoutBox", sizeof(TLayoutBoxClass), ClassInit,
                                          sizeof(TLayoutBox), InstanceInit, GTypeFlags(0));
        g_once_init_leave(&Type, Registered);
    }
    return GType(Type);
}

}  // namespace

GtkWidget* LayoutBoxNew() { return GTK_WIDGET(g_object_new(LayoutBoxType(), nullptr)); }

void LayoutBoxSetArranger(GtkWidget* Box, TArrangeFunction Arrange, gpointer Data) {
    AsBox(Box)->Arrange = Arrange;
    AsBox(Box)->ArrangeData = Data;
}

void LayoutBoxSetBevel(GtkWidget* Box, int Width) {
    AsBox(Box)->Bevel = Width;
    // A redraw is enough, because the bevel takes nothing off the allocation that Arrange
    // receives.
    gtk_widget_queue_draw(Box);
}

}  // namespace lcl
